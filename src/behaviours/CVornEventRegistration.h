#ifndef TANDRIL_BEHAVIOURS_CVORNEVENTREGISTRATION_H
#define TANDRIL_BEHAVIOURS_CVORNEVENTREGISTRATION_H

namespace irr::scene
{
class ISceneManager;
class ISceneNodeAnimator;
} // namespace irr::scene

namespace tandril
{

//! Whether a behaviour is on its scene manager's list of event receivers.
class CVornEventRegistration
{
public:
	//! Registers behaviour with manager's extension (on) or unregisters it
	//! (off) unless it already is in that state. Without an extension the
	//! behaviour stays unregistered. Unregistering may release the last
	//! reference to behaviour; the caller must not touch it afterwards
	//! unless it holds one itself.
	void set(irr::scene::ISceneManager* manager, irr::scene::ISceneNodeAnimator* behaviour, bool on);

	bool isRegistered() const { return Registered; }

private:
	bool Registered = false;
};

} // namespace tandril

#endif
