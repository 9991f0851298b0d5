#ifndef TANDRIL_BEHAVIOURS_CVORNACTIONLISTFIELD_H
#define TANDRIL_BEHAVIOURS_CVORNACTIONLISTFIELD_H

#include "format/IVornSerializationSupport.h"

#include <irrTypes.h>

namespace irr
{
namespace io
{
class IAttributes;
}
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace irr

namespace tandril
{

class CTDActionHandler;

//! One action list of a behaviour: held with a reference, read and written
//! behind its presence flag, exchanged as an attribute, cloned, run.
class CVornActionListField : public IVornSerializationSupport
{
public:
	CVornActionListField() = default;
	~CVornActionListField() override;

	CVornActionListField(const CVornActionListField&) = delete;
	CVornActionListField& operator=(const CVornActionListField&) = delete;

	//! The list, without a new reference; null when there is none.
	CTDActionHandler* get() const { return List; }

	//! Holds list (may be null) instead of the current one.
	void set(CTDActionHandler* list);

	//! Holds a clone of other's list, never the list itself.
	void cloneFrom(const CVornActionListField& other);

	// IVornSerializationSupport. The payload form: an int32 presence flag,
	// then, when the flag is not 0, the list, which replaces the one held;
	// JSON holds the list under "Actions".
	void describe(IVornRecordFields& fields) override;
	void writeContent(CVornSerializer* writer) const override;
	void readContent(CVornDeserializer* reader) override;

	//! The list as a reference-counted attribute holding the list itself.
	//! Collections without that kind of attribute carry no list.
	void serialize(irr::io::IAttributes* out, const irr::c8* name) const;

	//! Takes the list an attribute of that kind holds; other kinds under
	//! the name are ignored.
	void deserialize(irr::io::IAttributes* in, const irr::c8* name);

	//! Runs every action of the list, if there is one, for the current node.
	//! The actions get the scene manager and the player, sound engine and
	//! services of the process's services object.
	void execute(irr::scene::ISceneNode* current, irr::scene::ISceneManager* manager) const;

private:
	CTDActionHandler* List = nullptr;
};

} // namespace tandril

#endif
