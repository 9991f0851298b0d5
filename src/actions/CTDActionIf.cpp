/*
 * Implements the "If" action. isConditionTrue looks up the named variable through the context's
 * control interface and compares it with an operand built from ValueType and Value. When the
 * comparison holds, execute runs the nested action list. That list is reference counted and owned
 * through setActions, so clone, readAttributes and describe all replace it there or fill the one
 * already held. The attribute form carries the nested list only when the attributes object is a
 * CVornAttributes.
 */
#include "actions/CTDActionIf.h"

#include "actions/CTDActionHandler.h"
#include "actions/CTDVariableOperand.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "script/ITDControlInterface.h"
#include "scene/CVornAttributes.h"
#include "script/ITDVariable.h"

#include <cstring>

using namespace irr;

namespace tandril
{

namespace
{

//! Numbers are equal within this float32 tolerance.
const f32 Tolerance = 0.000001f;

// Used for both equality conditions, so "not equal" is exactly the negation of this test.
bool isEqual(ITDVariable* variable, ITDVariable* value)
{
	// Texts are compared as texts only when both sides hold one.
	if (variable->isString() && value->isString())
		return std::strcmp(variable->getValueAsString(), value->getValueAsString()) == 0;
	// If only one side is a string, both sides are compared as numbers, so "abc" against 0 depends
	// on what getValueAsFloat gives for the text.
	const f32 a = variable->getValueAsFloat();
	const f32 b = value->getValueAsFloat();
	// Closed interval of width 2 * Tolerance around a. For example, a = 1 and b = 1.0000005 count
	// as equal, but b = 1.00001 does not.
	return b >= a - Tolerance && b <= a + Tolerance;
}

} // namespace

// The index of each literal is its ECondition value, because getAttributeAsEnumeration returns the
// index of the matched literal. Keep this order in step with the enum and with the Conditions
// table below.
const c8* const CTDActionIf::ConditionNames[] = {
	"Is equal to (=)", "Is not equal to (<>)", "Is bigger than (>)", "Is smaller than (<)", nullptr};

CTDActionIf::~CTDActionIf()
{
	if (Actions)
		Actions->drop();
}

s32 CTDActionIf::getType() const
{
	return ETAT_IF;
}

ITDAction* CTDActionIf::clone() const
{
	CTDActionIf* copy = new CTDActionIf();
	copy->VariableName = VariableName;
	copy->Condition = Condition;
	copy->ValueType = ValueType;
	copy->Value = Value;
	if (Actions)
	{
		// The clone comes back holding one reference. setActions adds the copy's reference, and
		// the drop returns the count to one, owned by the copy.
		CTDActionHandler* list = Actions->clone();
		copy->setActions(list);
		list->drop();
	}
	return copy;
}

void CTDActionIf::setActions(CTDActionHandler* list)
{
	// Grab first: list may be the one already held.
	if (list)
		list->grab();
	if (Actions)
		Actions->drop();
	Actions = list;
}

bool CTDActionIf::isConditionTrue(const STDActionContext& context) const
{
	ITDControlInterface* control = context.Control;
	if (!control || VariableName.empty())
		return false;
	// The second argument makes a missing variable be created, so testing an unknown name leaves
	// it defined afterwards.
	ITDVariable* variable = control->getVariable(VariableName.c_str(), true);
	if (!variable)
		return false;
	const CTDVariableOperand operand(control, ValueType, Value);
	ITDVariable* value = operand.get();
	if (!value)
		return false;

	switch (Condition)
	{
	case EC_EQUAL:
		return isEqual(variable, value);
	case EC_NOT_EQUAL:
		return !isEqual(variable, value);
	case EC_BIGGER:
		return variable->getValueAsFloat() > value->getValueAsFloat();
	case EC_SMALLER:
		return variable->getValueAsFloat() < value->getValueAsFloat();
	// A condition outside 0 to 3, such as 7 read from a damaged document, is never true.
	default:
		return false;
	}
}

void CTDActionIf::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!isConditionTrue(context) || !Actions)
		return;
	// The nested list may run something that replaces it on this action.
	CTDActionHandler* list = Actions;
	// Without this reference, a nested action that calls setActions on this action could drop the
	// list to zero while it is still executing.
	list->grab();
	list->execute(current, context);
	list->drop();
}

void CTDActionIf::writeAttributes(io::IAttributes* out, scene::ISceneManager*) const
{
	out->addString("VariableName", VariableName.c_str());
	out->addEnum("If", Condition, ConditionNames);
	out->addEnum("ValueType", ValueType, CTDVariableOperand::ValueTypeNames);
	out->addString("Value", Value.c_str());
	// A plain IAttributes cannot carry the reference-counted list, so only the four scalar fields
	// are written there.
	if (CVornAttributes* attributes = dynamic_cast<CVornAttributes*>(out))
		attributes->addRefCountedUserPointer("Action", Actions);
}

void CTDActionIf::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	VariableName = in->getAttributeAsString("VariableName");
	Condition = in->getAttributeAsEnumeration("If", ConditionNames);
	ValueType = in->getAttributeAsEnumeration("ValueType", CTDVariableOperand::ValueTypeNames);
	Value = in->getAttributeAsString("Value");

	CVornAttributes* attributes = dynamic_cast<CVornAttributes*>(in);
	if (!attributes || !attributes->isRefCountedUserPointer("Action"))
		return;
	IReferenceCounted* object = attributes->getAttributeAsRefCountedUserPointer("Action");
	CTDActionHandler* list = dynamic_cast<CTDActionHandler*>(object);
	// A pointer to anything but an action list is of no use here.
	if (object && !list)
		return;
	setActions(list);
}

IReferenceCounted* CTDActionIf::create(const SVornCreation&)
{
	return new CTDActionIf();
}

namespace
{

// Same values as ConditionNames, in the same order, and repeated in CTDActionIfJson.cpp. All three
// must agree.
const SVornEnumValue Conditions[] = {{"Is equal to (=)", 0}, {"Is not equal to (<>)", 1},
	{"Is bigger than (>)", 2}, {"Is smaller than (<)", 3}, {nullptr, 0}};
const SVornEnumValue ValueTypes[] = {{"Value", 0}, {"Variable", 1}, {nullptr, 0}};

} // namespace

void CTDActionIf::describe(IVornRecordFields& f)
{
	// A version number: one layout so far.
	f.reserved();
	VariableName = f.string("VariableName", VariableName);
	Condition = f.enumeration("If", Conditions, Condition);
	ValueType = f.enumeration("ValueType", ValueTypes, ValueType);
	Value = f.string("Value", Value);
	// On writing, the flag records whether a list is held. On reading, a false flag returns before
	// Actions is touched, so any list already held is kept.
	if (!f.presenceFlag("Actions", Actions ? 1 : 0))
		return;
	// A list that follows is read into a new list, which takes the
	// document's sound engine and device while it reads.
	if (!Actions)
		Actions = new CTDActionHandler(nullptr, nullptr);
	f.member(*Actions);
}

} // namespace tandril
