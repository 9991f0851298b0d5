/*
 * Table-driven tests of the set-or-change and if variable actions, run against the variables held
 * by Player through the context supplied by CVariableActionTest. prepare seeds variables from a
 * type letter and text. recordingIf builds an if whose nested list holds a CRecordingAction, so a
 * test can see whether the list ran and with which node and manager. Each parameterised case seeds
 * variables, configures an action, runs it and checks the outcome through describe and the
 * variable count. Separate tests cover missing services, defaults, clones and attribute round
 * trips through a collection made by a null-driver device.
 */
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionIf.h"
#include "actions/CTDActionSetOrChangeAVariable.h"
#include "actions/CVariableActionTest.h"
#include "scene/CVornAttributes.h"
#include "script/ITDVariable.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! A variable as a case starts with it: type letter s, i or f and its value.
struct SStartValue
{
	const char* Name;
	// Only s and i are matched explicitly; any other letter is read as a float.
	char Type;
	const char* Text;
};

//! Records the arguments of each run.
class CRecordingAction : public ITDAction
{
public:
	s32 getType() const override { return 1000; }
	// Each clone starts with empty records, so a cloned if list gets a recorder of its own, as
	// AnIfCloneHasItsOwnNestedList checks.
	ITDAction* clone() const override { return new CRecordingAction(); }
	// Both vectors grow together, so index i of Nodes and of Managers belong to the same run.
	void execute(scene::ISceneNode* node, const STDActionContext& context) override
	{
		Nodes.push_back(node);
		Managers.push_back(context.SceneManager);
	}
	void writeAttributes(io::IAttributes*, scene::ISceneManager*) const override {}
	void readAttributes(io::IAttributes*, scene::ISceneManager*) override {}
	void writeContent(CVornSerializer*) const override {}
	void readContent(CVornDeserializer*) override {}

	std::vector<scene::ISceneNode*> Nodes;
	std::vector<scene::ISceneManager*> Managers;
};

class VariableActionFixture : public CVariableActionTest
{
protected:
	// Every entry is fetched with the second argument true, so seeded variables count toward the
	// StoreSize figures in the tables. Text "3e9" with type f becomes 3000000000.0f through
	// strtof, and "nan" gives a quiet NaN that strtof would not be asked to parse.
	void prepare(const std::vector<SStartValue>& values)
	{
		for (const SStartValue& value : values)
		{
			ITDVariable* variable = Player->getVariable(value.Name, true);
			if (value.Type == 's')
				variable->setValueAsString(value.Text);
			else if (value.Type == 'i')
				variable->setValueAsInt(std::atoi(value.Text));
			else if (std::string(value.Text) == "nan")
				variable->setValueAsFloat(std::nanf(""));
			else
				variable->setValueAsFloat(std::strtof(value.Text, nullptr));
		}
	}

	//! An if action holding a list with one recording action.
	CTDActionIf* recordingIf(CRecordingAction*& recorder)
	{
		// The list and the recorder are dropped right after being handed over, leaving the if as
		// the only owner through its list. The recorder pointer given back is borrowed and stays
		// usable only while the if lives; the caller drops the if.
		CTDActionIf* condition = new CTDActionIf();
		CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
		recorder = new CRecordingAction();
		list->addAction(recorder);
		recorder->drop();
		condition->setActions(list);
		list->drop();
		return condition;
	}

	// The caller owns the returned collection and must drop it.
	CVornAttributes* createAttributes()
	{
		io::IAttributes* inner = Engine->getFileSystem()->createEmptyAttributes();
		CVornAttributes* attributes = new CVornAttributes(inner);
		inner->drop();
		return attributes;
	}

	// The base SetUp runs first. If device creation fails, the ASSERT ends the test with Engine
	// still null, which is why TearDown checks it.
	void SetUp() override
	{
		CVariableActionTest::SetUp();
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = video::EDT_NULL;
		parameters.LoggingLevel = ELL_NONE;
		Engine = createDeviceEx(parameters);
		ASSERT_NE(Engine, nullptr);
	}

	void TearDown() override
	{
		if (Engine)
			Engine->drop();
		CVariableActionTest::TearDown();
	}

	//! Only for attribute collections: the actions themselves use none.
	IrrlichtDevice* Engine = nullptr;
};

// Operation 0 to 6 follows the seven Operation literals, from set through multiply integer.
// ValueType 0 takes Value as a literal and 1 names a variable. Expected is the describe text of
// the variable named Described, or missing, and StoreSize is the variable count afterwards.
struct SSetCase
{
	const char* Title;
	std::vector<SStartValue> Start;
	const char* Name;
	s32 Operation;
	s32 ValueType;
	const char* Value;
	const char* Described;
	std::string Expected;
	u32 StoreSize;
};

class SetCaseTest : public VariableActionFixture, public ::testing::WithParamInterface<SSetCase>
{
};

// Runs with a null node; only the variable store is checked.
TEST_P(SetCaseTest, ChangesTheVariableAsTheOperationSays)
{
	const SSetCase& c = GetParam();
	prepare(c.Start);
	CTDActionSetOrChangeAVariable action;
	action.setVariableName(c.Name);
	action.setOperation(c.Operation);
	action.setValueType(c.ValueType);
	action.setValue(c.Value);
	action.execute(nullptr, context());
	EXPECT_EQ(describe(c.Described), c.Expected);
	EXPECT_EQ(Player->getVariableCount(), c.StoreSize);
}

INSTANTIATE_TEST_SUITE_P(Table, SetCaseTest,
	::testing::Values(SSetCase{"LiteralMakesAString", {}, "x", 0, 0, "5", "x", "s 5", 1},
		SSetCase{"AddToTheStringFiveGivesTheFloatSix", {{"x", 's', "5"}}, "x", 1, 0, "1", "x", "f 6", 1},
		SSetCase{"AddMakesAnIntegerAFloat", {{"x", 'i', "2"}}, "x", 1, 0, "1", "x", "f 3", 1},
		SSetCase{"FloatSumShowsSixDecimals", {{"x", 's', "0.1"}}, "x", 1, 0, "0.2", "x", "f 0.300000", 1},
		SSetCase{"Subtract", {{"x", 'i', "10"}}, "x", 2, 0, "2.5", "x", "f 7.500000", 1},
		SSetCase{"Divide", {{"x", 'i', "7"}}, "x", 3, 0, "2", "x", "f 3.500000", 1},
		SSetCase{"DivideByZeroGivesZero", {{"x", 'i', "7"}}, "x", 3, 0, "0", "x", "f 0", 1},
		SSetCase{"DivideInteger", {{"x", 'i', "7"}}, "x", 4, 0, "2", "x", "i 3", 1},
		SSetCase{"DivideIntegerTruncatesTowardZero", {{"x", 'i', "-7"}}, "x", 4, 0, "2", "x", "i -3", 1},
		SSetCase{"DivideIntegerByZeroGivesZero", {{"x", 'i', "7"}}, "x", 4, 0, "0", "x", "i 0", 1},
		SSetCase{"TextThatIsNoNumberReadsAsZero", {{"x", 'i', "7"}}, "x", 4, 0, "abc", "x", "i 0", 1},
		SSetCase{"Multiply", {{"x", 'f', "1.5"}}, "x", 5, 0, "3", "x", "f 4.500000", 1},
		SSetCase{"MultiplyInteger", {{"x", 'f', "2.5"}}, "x", 6, 0, "3", "x", "i 7", 1},
		SSetCase{"MultiplyIntegerSaturatesOutsideInt32", {{"x", 'f', "3e9"}}, "x", 6, 0, "-2", "x", "i -2147483648", 1},
		SSetCase{"UnknownOperationChangesNothing", {{"x", 'i', "4"}}, "x", 7, 0, "9", "x", "i 4", 1},
		SSetCase{"UnknownOperationStillCreatesTheVariable", {}, "x", -1, 0, "9", "x", "i 0", 1},
		SSetCase{"SetFromAVariableTakesItsType", {{"x", 'i', "1"}, {"y", 'f', "2.5"}}, "x", 0, 1, "Y", "x",
			"f 2.500000", 2},
		SSetCase{"AddAVariable", {{"x", 'i', "1"}, {"y", 's', "4"}}, "x", 1, 1, "y", "x", "f 5", 2},
		SSetCase{"AMissingValueVariableDoesNothingAndIsNotCreated", {}, "x", 0, 1, "nope", "nope", "missing", 1},
		SSetCase{"TheTargetExistsEvenWhenTheValueVariableDoesNot", {}, "x", 0, 1, "nope", "x", "i 0", 1},
		SSetCase{"AnEmptyNameDoesNothing", {}, "", 0, 0, "5", "", "missing", 0},
		SSetCase{"NamesIgnoreAsciiCase", {{"Score", 'i', "1"}}, "SCORE", 1, 0, "1", "score", "f 2", 1}),
	[](const ::testing::TestParamInfo<SSetCase>& info) { return std::string(info.param.Title); });

// Condition 0 to 3 is equal, not equal, bigger and smaller; 4 is outside the known operators.
// Holds is the expected outcome of the comparison.
struct SIfCase
{
	const char* Title;
	std::vector<SStartValue> Start;
	const char* Name;
	s32 Condition;
	s32 ValueType;
	const char* Value;
	bool Holds;
	u32 StoreSize;
};

class IfCaseTest : public VariableActionFixture, public ::testing::WithParamInterface<SIfCase>
{
};

// The comparison is checked directly first, then through execute. The recorder only stores what it
// is given, so these distinct fake addresses show that the if passes its node and the context's
// manager through unchanged.
TEST_P(IfCaseTest, RunsTheNestedListExactlyWhenTheComparisonHolds)
{
	const SIfCase& c = GetParam();
	prepare(c.Start);
	CRecordingAction* recorder = nullptr;
	CTDActionIf* condition = recordingIf(recorder);
	condition->setVariableName(c.Name);
	condition->setCondition(c.Condition);
	condition->setValueType(c.ValueType);
	condition->setValue(c.Value);
	EXPECT_EQ(condition->isConditionTrue(context()), c.Holds);

	scene::ISceneNode* node = reinterpret_cast<scene::ISceneNode*>(0x10);
	scene::ISceneManager* manager = reinterpret_cast<scene::ISceneManager*>(0x20);
	condition->execute(node, context(manager));
	if (c.Holds)
	{
		ASSERT_EQ(recorder->Nodes.size(), 1u);
		EXPECT_EQ(recorder->Nodes[0], node);
		EXPECT_EQ(recorder->Managers[0], manager);
	}
	else
		EXPECT_TRUE(recorder->Nodes.empty());
	EXPECT_EQ(Player->getVariableCount(), c.StoreSize);
	condition->drop();
}

// Two texts compare exactly and case-sensitively, so 5 is not 5.0. A number variable compares
// numerically with the text, so 5 equals 5.0. Floats are equal within a tolerance that takes
// 1.0000005 but not 1.00001 against 1.0. NaN holds only for not equal. Text abc counts as 0 when
// compared numerically, so 0 < 1 holds. A new variable starts as int 0.
INSTANTIATE_TEST_SUITE_P(Table, IfCaseTest,
	::testing::Values(SIfCase{"ANewVariableIsZeroAndEqualsLiteralZero", {}, "fresh", 0, 0, "0", true, 1},
		SIfCase{"ANewVariableDoesNotEqualLiteralOne", {}, "fresh", 0, 0, "1", false, 1},
		SIfCase{"EqualTexts", {{"t", 's', "abc"}}, "t", 0, 0, "abc", true, 1},
		SIfCase{"TextsDifferingInCase", {{"t", 's', "abc"}}, "t", 0, 0, "ABC", false, 1},
		SIfCase{"TextFiveIsNotTextFivePointZero", {{"t", 's', "5"}}, "t", 0, 0, "5.0", false, 1},
		SIfCase{"NumberFiveEqualsTextFivePointZero", {{"n", 'i', "5"}}, "n", 0, 0, "5.0", true, 1},
		SIfCase{"FloatsWithinTheTolerance", {{"a", 'f', "1.0"}, {"b", 'f', "1.0000005"}}, "a", 0, 1, "b", true, 2},
		SIfCase{"FloatsOutsideTheTolerance", {{"a", 'f', "1.0"}, {"b", 'f', "1.00001"}}, "a", 0, 1, "b", false, 2},
		SIfCase{"NotEqualOfEqualValues", {{"n", 'i', "5"}}, "n", 1, 0, "5", false, 1},
		SIfCase{"NotEqualOfDifferentValues", {{"n", 'i', "5"}}, "n", 1, 0, "6", true, 1},
		SIfCase{"Bigger", {{"n", 'i', "5"}}, "n", 2, 0, "4", true, 1},
		SIfCase{"NotBiggerWhenEqual", {{"n", 'i', "5"}}, "n", 2, 0, "5", false, 1},
		SIfCase{"Smaller", {{"n", 'i', "5"}}, "n", 3, 0, "6", true, 1},
		SIfCase{"NotSmallerWhenEqual", {{"n", 'i', "5"}}, "n", 3, 0, "5", false, 1},
		SIfCase{"TextThatIsNoNumberComparesAsZero", {{"t", 's', "abc"}}, "t", 3, 0, "1", true, 1},
		SIfCase{"NanIsNotEqual", {{"n", 'f', "nan"}}, "n", 0, 0, "0", false, 1},
		SIfCase{"NanIsUnequal", {{"n", 'f', "nan"}}, "n", 1, 0, "0", true, 1},
		SIfCase{"NanIsNotBigger", {{"n", 'f', "nan"}}, "n", 2, 0, "0", false, 1},
		SIfCase{"NanIsNotSmaller", {{"n", 'f', "nan"}}, "n", 3, 0, "0", false, 1},
		SIfCase{"UnknownOperatorIsFalse", {{"n", 'i', "0"}}, "n", 4, 0, "0", false, 1},
		SIfCase{"AMissingValueVariableIsFalseAndNotCreated", {}, "n", 1, 1, "nope", false, 1},
		SIfCase{"AnEmptyNameIsFalse", {}, "", 1, 0, "1", false, 0},
		SIfCase{"NamesIgnoreAsciiCase", {{"Lives", 'i', "3"}}, "LIVES", 0, 0, "3", true, 1}),
	[](const ::testing::TestParamInfo<SIfCase>& info) { return std::string(info.param.Title); });

// Both actions run twice: once with services lacking a control interface, then with no services at
// all. Neither state may create x or y or run the list.
TEST_F(VariableActionFixture, WithoutServicesOrControlInterfaceNothingHappens)
{
	CTDActionSetOrChangeAVariable set;
	set.setVariableName("x");
	CRecordingAction* recorder = nullptr;
	CTDActionIf* condition = recordingIf(recorder);
	condition->setVariableName("y");
	condition->setValue("0");

	Services->setControlInterface(nullptr);
	set.execute(nullptr, context());
	condition->execute(nullptr, context());
	Services->drop();
	Services = nullptr;
	set.execute(nullptr, context());
	condition->execute(nullptr, context());

	EXPECT_EQ(Player->getVariableCount(), 0u);
	EXPECT_TRUE(recorder->Nodes.empty());
	condition->drop();
}

// Without a nested list, execute still creates the compared variable as int 0.
TEST_F(VariableActionFixture, AnIfWithoutAListOnlyCreatesItsVariable)
{
	CTDActionIf condition;
	condition.setVariableName("seen");
	condition.setValue("0");
	condition.execute(nullptr, context());
	EXPECT_EQ(describe("seen"), "i 0");
}

// The clone is taken before the original's value changes to changed, so it must still hold Bonus.
// It starts with a single reference owned by the test.
TEST_F(VariableActionFixture, DefaultsAndClonesOfTheSetAction)
{
	CTDActionSetOrChangeAVariable original;
	EXPECT_EQ(original.getVariableName(), "");
	EXPECT_EQ(original.getOperation(), 0);
	EXPECT_EQ(original.getValueType(), 0);
	EXPECT_EQ(original.getValue(), "0");

	original.setVariableName("Score");
	original.setOperation(5);
	original.setValueType(1);
	original.setValue("Bonus");
	ITDAction* copy = original.clone();
	original.setValue("changed");
	auto* set = dynamic_cast<CTDActionSetOrChangeAVariable*>(copy);
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(set->getVariableName(), "Score");
	EXPECT_EQ(set->getOperation(), 5);
	EXPECT_EQ(set->getValueType(), 1);
	EXPECT_EQ(set->getValue(), "Bonus");
	EXPECT_EQ(copy->getReferenceCount(), 1);
	copy->drop();
}

// The defaults are value 1 and condition 0. The copy must hold its own list and its own recorder,
// so removing the original's action leaves the copy's count at 1. Running the copy creates v as 0,
// and since 0 > -1 its recorder runs once.
TEST_F(VariableActionFixture, AnIfCloneHasItsOwnNestedList)
{
	CRecordingAction* recorder = nullptr;
	CTDActionIf* original = recordingIf(recorder);
	EXPECT_EQ(original->getValue(), "1");
	EXPECT_EQ(original->getCondition(), 0);
	original->setVariableName("v");
	original->setCondition(2);
	original->setValueType(0);
	original->setValue("-1");

	auto* copy = dynamic_cast<CTDActionIf*>(original->clone());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getVariableName(), "v");
	EXPECT_EQ(copy->getCondition(), 2);
	EXPECT_EQ(copy->getValue(), "-1");
	ASSERT_NE(copy->getActions(), nullptr);
	EXPECT_NE(copy->getActions(), original->getActions());
	ASSERT_EQ(copy->getActions()->getActionCount(), 1);
	EXPECT_NE(copy->getActions()->getAction(0), recorder);

	original->getActions()->removeActionByIndex(0);
	EXPECT_EQ(copy->getActions()->getActionCount(), 1);
	copy->execute(nullptr, context());
	auto* copiedRecorder = dynamic_cast<CRecordingAction*>(copy->getActions()->getAction(0));
	ASSERT_NE(copiedRecorder, nullptr);
	EXPECT_EQ(copiedRecorder->Nodes.size(), 1u);
	original->drop();
	copy->drop();
}

// Operation 4 and value type 1 are written as the literals shown. Reading maps the literal
// Multiply (*) back to operation 5.
TEST_F(VariableActionFixture, AttributesOfTheSetAction)
{
	CTDActionSetOrChangeAVariable original;
	original.setVariableName("Score");
	original.setOperation(4);
	original.setValueType(1);
	original.setValue("Divisor");
	CVornAttributes* attributes = createAttributes();
	original.writeAttributes(attributes, nullptr);
	EXPECT_EQ(attributes->getAttributeAsString("VariableName"), "Score");
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Operation"), "Divide integer ((int)/)");
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("ValueType"), "Variable");
	EXPECT_EQ(attributes->getAttributeAsString("Value"), "Divisor");
	core::array<core::stringc> literals;
	attributes->getAttributeEnumerationLiteralsOfEnumeration("Operation", literals);
	ASSERT_EQ(literals.size(), 7u);
	EXPECT_EQ(literals[2], "Substract (-)");
	EXPECT_EQ(literals[6], "Multiply integer ((int)*)");

	attributes->setAttribute("Operation", "Multiply (*)", CTDActionSetOrChangeAVariable::OperationNames);
	CTDActionSetOrChangeAVariable read;
	read.readAttributes(attributes, nullptr);
	EXPECT_EQ(read.getVariableName(), "Score");
	EXPECT_EQ(read.getOperation(), 5);
	EXPECT_EQ(read.getValueType(), 1);
	EXPECT_EQ(read.getValue(), "Divisor");
	attributes->drop();
}

// The nested list is passed through the Action attribute as a shared reference-counted pointer,
// not a copy. Reading adopts that same list.
TEST_F(VariableActionFixture, AttributesOfTheIfActionCarryTheNestedList)
{
	CRecordingAction* recorder = nullptr;
	CTDActionIf* original = recordingIf(recorder);
	original->setVariableName("Lives");
	original->setCondition(3);
	CVornAttributes* attributes = createAttributes();
	original->writeAttributes(attributes, nullptr);
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("If"), "Is smaller than (<)");
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("ValueType"), "Value");
	EXPECT_EQ(attributes->getAttributeAsString("Value"), "1");
	ASSERT_TRUE(attributes->isRefCountedUserPointer("Action"));
	EXPECT_EQ(attributes->getAttributeAsRefCountedUserPointer("Action"), original->getActions());

	CTDActionIf* read = new CTDActionIf();
	read->readAttributes(attributes, nullptr);
	EXPECT_EQ(read->getVariableName(), "Lives");
	EXPECT_EQ(read->getCondition(), 3);
	EXPECT_EQ(read->getActions(), original->getActions());
	// Held by the original, the attribute and the read action.
	EXPECT_EQ(original->getActions()->getReferenceCount(), 3);

	// Another kind under the name, or a pointer to something else, leaves
	// the list in place.
	attributes->setAttribute("Action", "text");
	read->readAttributes(attributes, nullptr);
	EXPECT_EQ(read->getActions(), original->getActions());
	CRecordingAction* stranger = new CRecordingAction();
	attributes->setRefCountedUserPointer("Action", stranger);
	read->readAttributes(attributes, nullptr);
	EXPECT_EQ(read->getActions(), original->getActions());
	stranger->drop();
	// A null list takes the list away.
	attributes->setRefCountedUserPointer("Action", nullptr);
	read->readAttributes(attributes, nullptr);
	EXPECT_EQ(read->getActions(), nullptr);

	attributes->drop();
	read->drop();
	// Once the attributes and the read action are dropped, only the original still holds the list.
	EXPECT_EQ(original->getActions()->getReferenceCount(), 1);
	original->drop();
}

} // namespace
