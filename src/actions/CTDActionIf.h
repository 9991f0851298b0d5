#ifndef TANDRIL_ACTIONS_CTDACTIONIF_H
#define TANDRIL_ACTIONS_CTDACTIONIF_H

#include "format/SVornCreation.h"
#include "actions/ITDAction.h"

#include <irrString.h>

namespace tandril
{

class CTDActionHandler;

//! Compares a variable of the player with a literal or another variable and
//! runs its nested action list when the comparison holds.
class CTDActionIf : public ITDAction
{
public:
	enum ECondition
	{
		EC_EQUAL = 0,
		EC_NOT_EQUAL = 1,
		EC_BIGGER = 2,
		EC_SMALLER = 3
	};

	//! Literals of the "If" attribute, null-terminated.
	static const irr::c8* const ConditionNames[];

	CTDActionIf() = default;
	~CTDActionIf() override;

	CTDActionIf(const CTDActionIf&) = delete;
	CTDActionIf& operator=(const CTDActionIf&) = delete;

	irr::s32 getType() const override;

	//! The copy gets a clone of the nested list.
	ITDAction* clone() const override;

	//! The nested list runs with the same node and context.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! Whether the comparison holds now; creates the tested variable. False
	//! without the context's control interface or a variable name.
	bool isConditionTrue(const STDActionContext& context) const;

	const irr::core::stringc& getVariableName() const { return VariableName; }
	void setVariableName(const irr::c8* name) { VariableName = name; }
	irr::s32 getCondition() const { return Condition; }
	void setCondition(irr::s32 condition) { Condition = condition; }
	irr::s32 getValueType() const { return ValueType; }
	void setValueType(irr::s32 valueType) { ValueType = valueType; }
	const irr::core::stringc& getValue() const { return Value; }
	void setValue(const irr::c8* value) { Value = value; }

	//! The nested list without a new reference; may be null.
	CTDActionHandler* getActions() const { return Actions; }

	//! Holds a reference to list (may be null) instead of the current one.
	void setActions(CTDActionHandler* list);

private:
	irr::core::stringc VariableName;
	irr::s32 Condition = EC_EQUAL;
	irr::s32 ValueType = 0;
	irr::core::stringc Value = "1";
	CTDActionHandler* Actions = nullptr;
};

} // namespace tandril

#endif
