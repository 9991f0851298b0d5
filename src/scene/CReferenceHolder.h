#ifndef TANDRIL_SCENE_CREFERENCEHOLDER_H
#define TANDRIL_SCENE_CREFERENCEHOLDER_H

namespace tandril
{

//! Holds one reference to a reference-counted engine object and drops it when
//! it goes, so a reference is not lost on an early return or an exception.
template <typename T>
class CReferenceHolder
{
public:
	//! Takes over a reference the caller already holds (a creation reference).
	explicit CReferenceHolder(T* object = nullptr)
		: Object(object)
	{
	}
	~CReferenceHolder()
	{
		if (Object)
			Object->drop();
	}
	CReferenceHolder(const CReferenceHolder&) = delete;
	CReferenceHolder& operator=(const CReferenceHolder&) = delete;

	//! Drops the reference now instead of at the end of the scope.
	void reset()
	{
		if (Object)
			Object->drop();
		Object = nullptr;
	}

	T* get() const { return Object; }
	T* operator->() const { return Object; }
	explicit operator bool() const { return Object != nullptr; }

private:
	T* Object;
};

} // namespace tandril

#endif
