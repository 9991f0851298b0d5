#ifndef TANDRIL_ACTIONS_CTDACTIONSETORCHANGEAVARIABLE_H
#define TANDRIL_ACTIONS_CTDACTIONSETORCHANGEAVARIABLE_H

#include "format/SVornCreation.h"
#include "actions/ITDAction.h"

#include <irrString.h>

namespace tandril
{

//! Sets a variable of the player, or does arithmetic on it, with a literal
//! or another variable.
class CTDActionSetOrChangeAVariable : public ITDAction
{
public:
	enum EOperation
	{
		EO_SET = 0,
		EO_ADD = 1,
		EO_SUBTRACT = 2,
		EO_DIVIDE = 3,
		EO_DIVIDE_INTEGER = 4,
		EO_MULTIPLY = 5,
		EO_MULTIPLY_INTEGER = 6
	};

	//! Literals of the "Operation" attribute, null-terminated.
	static const irr::c8* const OperationNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Works through the services' control interface; the two arguments are
	//! not used.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	const irr::core::stringc& getVariableName() const { return VariableName; }
	void setVariableName(const irr::c8* name) { VariableName = name; }
	irr::s32 getOperation() const { return Operation; }
	void setOperation(irr::s32 operation) { Operation = operation; }
	irr::s32 getValueType() const { return ValueType; }
	void setValueType(irr::s32 valueType) { ValueType = valueType; }
	const irr::core::stringc& getValue() const { return Value; }
	void setValue(const irr::c8* value) { Value = value; }

private:
	irr::core::stringc VariableName;
	irr::s32 Operation = EO_SET;
	irr::s32 ValueType = 0;
	irr::core::stringc Value = "0";
};

} // namespace tandril

#endif
