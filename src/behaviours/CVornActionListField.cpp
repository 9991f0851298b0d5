#include "behaviours/CVornActionListField.h"

#include "actions/CTDActionHandler.h"
#include "behaviours/CVornTimedMotion.h"
#include "format/CVornDeserializer.h"
#include "format/IVornRecordFields.h"
#include "format/CVornSerializer.h"
#include "scene/CVornAttributes.h"
#include "services/CarveServices.h"

using namespace irr;

namespace tandril
{

CVornActionListField::~CVornActionListField()
{
	if (List)
		List->drop();
}

void CVornActionListField::set(CTDActionHandler* list)
{
	// Grab first: the new list may be the one already held.
	if (list)
		list->grab();
	if (List)
		List->drop();
	List = list;
}

void CVornActionListField::cloneFrom(const CVornActionListField& other)
{
	CTDActionHandler* copy = other.List ? other.List->clone() : nullptr;
	set(copy);
	if (copy)
		copy->drop();
}

void CVornActionListField::readContent(CVornDeserializer* reader)
{
	if (reader->readInt() == 0)
		return;
	// The list takes the document's sound engine and device while it reads.
	CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
	list->readContent(reader);
	set(list);
	list->drop();
}

void CVornActionListField::writeContent(CVornSerializer* writer) const
{
	writer->writeInt(List ? 1 : 0);
	if (List)
		List->writeContent(writer);
}

void CVornActionListField::serialize(io::IAttributes* out, const c8* name) const
{
	if (CVornAttributes* attributes = dynamic_cast<CVornAttributes*>(out))
		attributes->addRefCountedUserPointer(name, List);
}

void CVornActionListField::deserialize(io::IAttributes* in, const c8* name)
{
	CVornAttributes* attributes = dynamic_cast<CVornAttributes*>(in);
	if (!attributes || !attributes->isRefCountedUserPointer(name))
		return;
	IReferenceCounted* object = attributes->getAttributeAsRefCountedUserPointer(name);
	CTDActionHandler* list = dynamic_cast<CTDActionHandler*>(object);
	// A pointer to anything but a list is of no use here.
	if (object && !list)
		return;
	set(list);
}

void CVornActionListField::execute(scene::ISceneNode* current, scene::ISceneManager* manager) const
{
	if (!List)
		return;
	// An action may replace or release this list while the list runs.
	STDActionContext context;
	context.SceneManager = manager;
	// Stateless, so one serves every list.
	static CVornTimedMotion motion;
	context.Motion = &motion;
	// The one place behaviours look the services up; actions are handed them.
	if (carve::CarveServices* services = carve::getServices())
	{
		context.Services = services;
		context.Control = services->getControlInterface();
		context.SoundEngine = services->getSoundEngine();
	}
	CTDActionHandler* list = List;
	list->grab();
	list->execute(current, context);
	list->drop();
}

void CVornActionListField::describe(IVornRecordFields& fields)
{
	if (fields.presenceFlag("Actions", List ? 1 : 0))
		fields.payload(EVRF_STRUCTURE, EVRS_ACTION_LIST);
}

} // namespace tandril
