#pragma once

#include <atomic>

namespace audrel
{

//! Base of every shared engine object. The count is atomic because the
//! engine's update thread touches playing sounds beside the caller's thread.
class IReferenceCounted
{
public:
	IReferenceCounted() : ReferenceCounter(1) {}
	IReferenceCounted(const IReferenceCounted&) = delete;
	IReferenceCounted& operator=(const IReferenceCounted&) = delete;

	virtual ~IReferenceCounted() = default;

	void grab() const { ReferenceCounter.fetch_add(1, std::memory_order_relaxed); }

	//! Releases one reference; returns true when the object was deleted.
	bool drop() const
	{
		if (ReferenceCounter.fetch_sub(1, std::memory_order_acq_rel) == 1)
		{
			delete this;
			return true;
		}
		return false;
	}

	int getReferenceCount() const { return ReferenceCounter.load(std::memory_order_relaxed); }

private:
	mutable std::atomic<int> ReferenceCounter;
};

} // namespace audrel
