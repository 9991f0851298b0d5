#ifndef TANDRIL_SCENE_IVORNRESTARTABLE_H
#define TANDRIL_SCENE_IVORNRESTARTABLE_H

namespace tandril
{

//! An animator that can be put back to its beginning.
/** Lives below the actions so that an action can restart a node's
behaviours without knowing the behaviour classes. */
class IVornRestartable
{
public:
	virtual ~IVornRestartable() = default;

	//! Most kinds ignore it.
	virtual void restart() {}
};

} // namespace tandril

#endif
