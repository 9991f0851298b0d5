// The script engine over our Squirrel: running text and files, errors and
// their texts, calling functions by name, the vector3d class, arguments of
// native calls and the values natives push.
#include "CScriptEngineFixture.h"

#include "support/CTemporaryDirectory.h"

#include <irrlicht.h>
#include <squirrel.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CSquirrelScriptEngine;
using tandril::test::CScriptEngineFixture;
using tandril::test::CTemporaryDirectory;

namespace
{

//! What the recording native saw at its last call: kind and text per argument.
struct SSeenArgument
{
	// The attribute type that getParameters gave this argument.
	io::E_ATTRIBUTE_TYPE Kind;
	// The argument as getAttributeAsString rendered it.
	std::string Text;
};
// Seen is refilled by each call of recordArguments.
std::vector<SSeenArgument> Seen;
// SeenPointer keeps the last user-pointer argument of that call.
void* SeenPointer = nullptr;

int recordArguments(SQVM* vm)
{
	// Both are reset first, so a call that yields no attributes leaves nothing from the previous
	// call.
	Seen.clear();
	SeenPointer = nullptr;
	CSquirrelScriptEngine* engine = CSquirrelScriptEngine::fromVM(vm);
	io::IAttributes* attributes = engine->getParameters(vm);
	if (!attributes)
		return 0;
	for (u32 i = 0; i < attributes->getAttributeCount(); ++i)
	{
		// IAttributes indexes with s32, so the loop counter is cast.
		const io::E_ATTRIBUTE_TYPE kind = attributes->getAttributeType(s32(i));
		Seen.push_back({kind, attributes->getAttributeAsString(s32(i)).c_str()});
		if (kind == io::EAT_USER_POINTER)
			SeenPointer = attributes->getAttributeAsUserPointer(s32(i));
	}
	// The set from getParameters is owned here and dropped once it has been read.
	attributes->drop();
	return 0;
}

//! Pushes the value its first argument names.
int pushKind(SQVM* vm)
{
	CSquirrelScriptEngine* engine = CSquirrelScriptEngine::fromVM(vm);
	io::IAttributes* attributes = engine->getParameters(vm);
	// Without attributes the kind is empty, which falls to the final branch and returns 0, so the
	// script gets null.
	const std::string kind = attributes ? attributes->getAttributeAsString(0).c_str() : "";
	if (attributes)
		attributes->drop();
	if (kind == "int")
		engine->pushInt(-7);
	else if (kind == "bool")
		engine->pushBool(true);
	else if (kind == "string")
		engine->pushString("text");
	else if (kind == "float")
		engine->pushFloat(2.5f);
	else if (kind == "pointer")
		engine->pushUserPointer(&Seen);
	else if (kind == "vector")
		return engine->pushVector3d(1.5f, -2.f, 3.f);
	else
		return 0;
	// Each plain push leaves one value, so the native reports one return value.
	return 1;
}

// answerOne and answerTwo differ only in the value they push, so a re-registration test can tell
// which one is bound.
int answerOne(SQVM* vm)
{
	CSquirrelScriptEngine::fromVM(vm)->pushInt(1);
	return 1;
}

int answerTwo(SQVM* vm)
{
	CSquirrelScriptEngine::fromVM(vm)->pushInt(2);
	return 1;
}

struct SVectorCase
{
	const char* Code;
	const char* Printed;
};

class VectorClassTest : public CScriptEngineFixture, public ::testing::WithParamInterface<SVectorCase>
{
};

TEST_P(VectorClassTest, PrintsAsTheClassSays)
{
	// Each case prints one expression and compares the single printed line.
	EXPECT_EQ(printed(GetParam().Code), GetParam().Printed) << GetParam().Code;
}

// (1,2,3)+(1,1,1) gives (2,3,4). With no arguments the members are integer zeros. Two arguments
// leave (0,0,0) and set nothing. (3,0,4) divided by its length 5 is (0.6,0,0.8). A zero vector
// keeps its integer zeros when normalized. A fourth argument is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, VectorClassTest,
	::testing::Values(SVectorCase{"print(vector3d(1, 2, 3) + vector3d(1, 1, 1));", "(2, 3, 4)"},
		SVectorCase{"print(vector3d(1, 2, 3) - vector3d(1, 1, 1));", "(0, 1, 2)"},
		SVectorCase{"local v = vector3d(); print(typeof v.x + typeof v.y + typeof v.z + v);",
			"integerintegerinteger(0, 0, 0)"},
		SVectorCase{"print(vector3d(1, 2));", "(0, 0, 0)"},
		SVectorCase{"local v = vector3d(3, 0, 4); v.normalize(); print(v);", "(0.6, 0, 0.8)"},
		SVectorCase{"local v = vector3d(0, 0, 0); v.normalize(); print(v + typeof v.x);", "(0, 0, 0)integer"},
		SVectorCase{"print(vector3d(3, 0, 4).getLength());", "5"},
		SVectorCase{"print(vector3d(0.5, 1, 2, 9));", "(0.5, 1, 2)"}));

TEST_F(CScriptEngineFixture, ConstructionDefinesTheVectorClassAndTheEngineNativesOnly)
{
	// The standard libraries in the root table, the vector class quietly,
	// the eighteen engine natives.
	const std::string check = "local names = [\"tdbGetSceneNodeFromName\", \"tdbGetRootSceneNode\", "
							  "\"tdbGetSceneNodeChildCount\", \"tdbGetChildSceneNode\", \"tdbGetSceneNodeType\", "
							  "\"tdbRemoveSceneNode\", \"tdbGetSceneNodeProperty\", \"tdbSetSceneNodeProperty\", "
							  "\"tdbSetSceneNodePositionWithoutCollision\", \"tdbGetSceneNodeMaterialCount\", "
							  "\"tdbGetSceneNodeMaterialProperty\", \"tdbSetSceneNodeMaterialProperty\", \"tdbLoadTexture\", "
							  "\"tdbSetSceneNodeAnimation\", \"tdbSetSceneNodeAnimationLoop\", "
							  "\"tdbSetSceneNodeAnimationSpeed\", \"tdbSetWorkingDirectory\", \"tdbPlaySound\"];\n"
							  "local n = 0; foreach (name in names) if (name in getroottable()) n++;\n"
							  "local t = 0; foreach (k, v in getroottable()) if (typeof k == \"string\" && k.find(\"tdb\") == 0) t++;\n"
							  "print(n + \" \" + t + \" \" + (\"sqrt\" in getroottable()) + (\"blob\" in getroottable()) + "
							  "(\"clock\" in getroottable()) + (\"format\" in getroottable()) + (\"file\" in getroottable()));";
	// All 18 names are present and exactly 18 keys start with "tdb", so no other natives exist.
	// The math, blob, system, string and io libraries are all in the root table.
	EXPECT_EQ(printed(check), "18 18 truetruetruetruetrue");

	// With the third flag false there is no sqrt, so the run fails. print still works, and no tdb
	// natives exist.
	CSquirrelScriptEngine* bare = new CSquirrelScriptEngine(Device, nullptr, false, false);
	Log.Lines.clear();
	EXPECT_FALSE(bare->executeScript("print(sqrt(4));"));
	EXPECT_TRUE(Log.has("Script execution failed"));
	Log.Lines.clear();
	EXPECT_TRUE(bare->executeScript("print(\"tdbGetRootSceneNode\" in getroottable());"));
	EXPECT_TRUE(Log.has("false"));
	bare->drop();

	// The third flag set alone brings in the standard libraries but no vector3d class. sqrt(4)
	// prints as "2".
	CSquirrelScriptEngine* libraries = new CSquirrelScriptEngine(Device, nullptr, true, false);
	Log.Lines.clear();
	EXPECT_TRUE(libraries->executeScript("print(sqrt(4) + \" \" + (\"vector3d\" in getroottable()));"));
	EXPECT_EQ(Log.Lines, std::vector<std::string>{"2 false"});
	libraries->drop();
}

TEST_F(CScriptEngineFixture, PrintDropsOneTrailingNewlineAndCutsAtTheBuffer)
{
	// One trailing newline is dropped. Of two, one stays in the logged line.
	EXPECT_EQ(runAndLog("print(\"one\\n\");"), std::vector<std::string>{"one"});
	EXPECT_EQ(runAndLog("print(\"two\\n\\n\");"), std::vector<std::string>{"two\n"});
	EXPECT_EQ(runAndLog("print(\"none\");"), std::vector<std::string>{"none"});
	// 3000 characters overflow the buffer, so the single line is cut to PrintBufferSize - 1
	// characters.
	const std::vector<std::string> lines = runAndLog("local s = \"\"; for (local i = 0; i < 3000; i++) s += \"x\"; print(s);");
	ASSERT_EQ(lines.size(), 1u);
	EXPECT_EQ(lines[0], std::string(CSquirrelScriptEngine::PrintBufferSize - 1, 'x'));
}

TEST_F(CScriptEngineFixture, CompileErrorsLogTheirPlaceAndRunNothing)
{
	bool ok = true;
	const std::vector<std::string> lines = runAndLog("print(\"ran\");\nlocal x = ;\n", &ok);
	EXPECT_FALSE(ok);
	ASSERT_EQ(lines.size(), 2u);
	EXPECT_EQ(lines[0].rfind("script line = (2) column = (", 0), 0u) << lines[0];
	// The located message also carries ": error ".
	EXPECT_NE(lines[0].find(": error "), std::string::npos) << lines[0];
	EXPECT_EQ(lines[1], "Script compilation failed");
}

TEST_F(CScriptEngineFixture, RuntimeErrorsLogTheHandlerOutputThenTheFailure)
{
	bool ok = true;
	const std::vector<std::string> lines = runAndLog("print(\"before\");\nlocal t = {};\nt.missing();\nprint(\"after\");", &ok);
	EXPECT_FALSE(ok);
	ASSERT_GE(lines.size(), 3u);
	EXPECT_EQ(lines.front(), "before");
	EXPECT_TRUE(Log.contains("AN ERROR HAS OCCURED ["));
	EXPECT_TRUE(Log.contains("CALLSTACK"));
	// The handler output with its CALLSTACK comes first, then the failure line last, and "after"
	// is never printed.
	EXPECT_EQ(lines.back(), "Script execution failed");
	EXPECT_FALSE(Log.has("after"));
}

TEST_F(CScriptEngineFixture, CompileScriptChecksWithoutRunning)
{
	Log.Lines.clear();
	// Compiling with no error logs nothing.
	EXPECT_TRUE(Engine->compileScript("print(\"ran\");", "check.nut"));
	EXPECT_TRUE(Log.Lines.empty());
	EXPECT_FALSE(Engine->compileScript("function (", "check.nut"));
	ASSERT_EQ(Log.Lines.size(), 2u);
	// A failed compile logs the given source name with the line, then the failure line.
	EXPECT_EQ(Log.Lines[0].rfind("check.nut line = (1)", 0), 0u) << Log.Lines[0];
	EXPECT_EQ(Log.Lines[1], "Script compilation failed");
	// A null script is refused.
	EXPECT_FALSE(Engine->compileScript(nullptr, "x"));
}

TEST_F(CScriptEngineFixture, CallsGlobalFunctionsByNameWithAndWithoutAnInteger)
{
	ASSERT_TRUE(Engine->executeScript("calls <- \"\"; function plain() { calls += \"p\"; }\n"
									  "function withInt(n) { calls += n; }\n"
									  "function throws() { throw \"bad\"; }"));
	// callFunctionWithInt appends 42 to calls after the "p" from plain.
	EXPECT_TRUE(Engine->callFunction("plain"));
	EXPECT_TRUE(Engine->callFunctionWithInt("withInt", 42));
	Log.Lines.clear();
	// A failing call is reported only through the standard handler.
	EXPECT_FALSE(Engine->callFunction("throws"));
	EXPECT_TRUE(Log.contains("AN ERROR HAS OCCURED [bad]"));
	EXPECT_FALSE(Log.has("Script execution failed"));
	Log.Lines.clear();
	EXPECT_FALSE(Engine->callFunction("noSuchFunction"));
	EXPECT_FALSE(Engine->callFunctionWithInt("noSuchFunction", 1));
	EXPECT_TRUE(Log.contains("AN ERROR HAS OCCURED"));
	EXPECT_FALSE(Log.has("Script execution failed"));
	// Redefined handlers are found again at the next call.
	ASSERT_TRUE(Engine->executeScript("function plain() { calls += \"q\"; }"));
	EXPECT_TRUE(Engine->callFunction("plain"));
	// "p42q" records the first plain, the integer call and the redefined plain, in that order.
	EXPECT_EQ(printed("print(calls);"), "p42q");
}

TEST_F(CScriptEngineFixture, ARecursingHandlerFailsWithoutCrashing)
{
	ASSERT_TRUE(Engine->executeScript("function deep(n) { return deep(n + 1) + 1; }\nfunction recurse() { deep(0); }"));
	Log.Lines.clear();
	// The overflow fails the call, and the handler output names the stack overflow.
	EXPECT_FALSE(Engine->callFunction("recurse"));
	EXPECT_TRUE(Log.contains("stack overflow"));
	// The engine keeps working afterwards.
	EXPECT_EQ(printed("print(\"still\");"), "still");
}

TEST_F(CScriptEngineFixture, ExecutesFilesByNameAndByReadFile)
{
	CTemporaryDirectory folder;
	const std::string path = folder.write("main.nut", std::string("fromFile <- 5;\nprint(\"file ran\");\n"));
	Log.Lines.clear();
	EXPECT_TRUE(Engine->executeFile(path.c_str()));
	EXPECT_TRUE(Log.has("file ran"));
	// A missing path and a null IReadFile both return false.
	EXPECT_FALSE(Engine->executeFile((folder.file("missing.nut")).c_str()));
	EXPECT_FALSE(Engine->executeFile(static_cast<io::IReadFile*>(nullptr)));

	const std::string broken = folder.write("broken.nut", std::string("\n\nlocal = 3;\n"));
	io::IReadFile* file = Device->getFileSystem()->createAndOpenFile(broken.c_str());
	ASSERT_NE(file, nullptr);
	Log.Lines.clear();
	EXPECT_FALSE(Engine->executeFile(file));
	file->drop();
	// The file's name is the source name of its errors.
	ASSERT_FALSE(Log.Lines.empty());
	EXPECT_NE(Log.Lines[0].find("broken.nut line = (3)"), std::string::npos) << Log.Lines[0];
	// Globals that the first file defined stay in the engine.
	EXPECT_EQ(printed("print(fromFile);"), "5");
}

struct SArgumentCase
{
	// The text placed between the parentheses of the record call.
	const char* Arguments;
	// The expected attribute type per argument, in order.
	std::vector<io::E_ATTRIBUTE_TYPE> Kinds;
	// The expected string form per argument, in order.
	std::vector<std::string> Texts;
};

class ArgumentKindTest : public CScriptEngineFixture, public ::testing::WithParamInterface<SArgumentCase>
{
};

TEST_P(ArgumentKindTest, EachStackValueBecomesOneAttribute)
{
	Engine->registerFunction(recordArguments, "record");
	// Other is defined first, so that an instance can be passed as an argument.
	ASSERT_TRUE(Engine->executeScript((std::string("class Other { a = 1; }\nrecord(") + GetParam().Arguments + ");").c_str()));
	ASSERT_EQ(Seen.size(), GetParam().Kinds.size()) << GetParam().Arguments;
	for (size_t i = 0; i < Seen.size(); ++i)
	{
		EXPECT_EQ(Seen[i].Kind, GetParam().Kinds[i]) << GetParam().Arguments << " #" << i;
		EXPECT_EQ(Seen[i].Text, GetParam().Texts[i]) << GetParam().Arguments << " #" << i;
	}
}

// A float shows with six decimals, and vector3d becomes a single EAT_VECTOR3D attribute.
// Instances, null, tables, arrays and closures each become an integer 0.
INSTANTIATE_TEST_SUITE_P(Kinds, ArgumentKindTest,
	::testing::Values(SArgumentCase{"", {}, {}}, SArgumentCase{"7", {io::EAT_INT}, {"7"}},
		SArgumentCase{"-1.5", {io::EAT_FLOAT}, {"-1.500000"}},
		SArgumentCase{"true, false", {io::EAT_BOOL, io::EAT_BOOL}, {"true", "false"}},
		SArgumentCase{"\"name\"", {io::EAT_STRING}, {"name"}},
		// Integer members are read as floats.
		SArgumentCase{"vector3d(1, 2, 3)", {io::EAT_VECTOR3D}, {"1.000000, 2.000000, 3.000000"}},
		SArgumentCase{"Other(), null", {io::EAT_INT, io::EAT_INT}, {"0", "0"}},
		SArgumentCase{"1, {a = 2}, [3], function() {}", {io::EAT_INT, io::EAT_INT, io::EAT_INT, io::EAT_INT},
			{"1", "0", "0", "0"}}));

TEST_F(CScriptEngineFixture, UserPointersAndEnvironmentsThatAreNotTables)
{
	Engine->registerFunction(recordArguments, "record");
	Engine->registerFunction(pushKind, "make");
	// A user pointer pushed by make comes back through record unchanged, so SeenPointer equals
	// &Seen.
	ASSERT_TRUE(Engine->executeScript("record(make(\"pointer\"));"));
	ASSERT_EQ(Seen.size(), 1u);
	EXPECT_EQ(Seen[0].Kind, io::EAT_USER_POINTER);
	EXPECT_EQ(SeenPointer, &Seen);

	// Called with an instance as environment, the environment comes first.
	ASSERT_TRUE(Engine->executeScript("class Caller { function go() { return record.call(this, 5); } }\nCaller().go();"));
	ASSERT_EQ(Seen.size(), 2u);
	EXPECT_EQ(Seen[0].Kind, io::EAT_INT);
	EXPECT_EQ(Seen[0].Text, "0");
	EXPECT_EQ(Seen[1].Text, "5");
}

TEST_F(CScriptEngineFixture, PushedValuesReachTheScriptWithTheirKinds)
{
	Engine->registerFunction(pushKind, "make");
	// Each pushed kind keeps its script type, checked with typeof.
	EXPECT_EQ(printed("local v = make(\"int\"); print(typeof v + v);"), "integer-7");
	EXPECT_EQ(printed("local v = make(\"bool\"); print(typeof v + v);"), "booltrue");
	EXPECT_EQ(printed("local v = make(\"string\"); print(typeof v + v);"), "stringtext");
	EXPECT_EQ(printed("local v = make(\"float\"); print(typeof v + v);"), "float2.5");
	EXPECT_EQ(printed("local v = make(\"pointer\"); print(typeof v);"), "userpointer");
	EXPECT_EQ(printed("local v = make(\"vector\"); print((v instanceof vector3d) + \" \" + v);"), "true (1.5, -2, 3)");
	// An unknown kind pushes nothing, so the script sees null.
	EXPECT_EQ(printed("local v = make(\"nothing\"); print(v == null);"), "true");
}

TEST_F(CScriptEngineFixture, RegisteringAgainReplacesAndParameterChecksRefuseWrongCalls)
{
	// Registering the same name a second time binds the new native.
	Engine->registerFunction(answerOne, "answer");
	EXPECT_EQ(printed("print(answer());"), "1");
	Engine->registerFunction(answerTwo, "answer");
	EXPECT_EQ(printed("print(answer());"), "2");

	// The mask ".s" with count 2 accepts any environment plus one string. A number, or a missing
	// argument, fails the whole script run.
	Engine->registerFunctionWithParamCheck(answerOne, "checked", ".s", 2);
	EXPECT_EQ(printed("print(checked(\"x\"));"), "1");
	bool ok = true;
	runAndLog("checked(3);", &ok);
	EXPECT_FALSE(ok);
	EXPECT_TRUE(Log.has("Script execution failed"));
	runAndLog("checked();", &ok);
	EXPECT_FALSE(ok);
}

TEST_F(CScriptEngineFixture, SceneManagerFallsBackToTheDevicesOwn)
{
	EXPECT_EQ(Engine->getSceneManager(), Device->getSceneManager());
	// The other manager is created with its own reference, which the test drops at the end.
	scene::ISceneManager* other = Device->getSceneManager()->createNewSceneManager();
	const s32 count = other->getReferenceCount();
	// setSceneManager takes one reference on the new manager, as the count rising by one shows.
	Engine->setSceneManager(other);
	EXPECT_EQ(Engine->getSceneManager(), other);
	EXPECT_EQ(other->getReferenceCount(), count + 1);
	// Passing nullptr releases that reference and falls back to the device's own manager.
	Engine->setSceneManager(nullptr);
	EXPECT_EQ(other->getReferenceCount(), count);
	EXPECT_EQ(Engine->getSceneManager(), Device->getSceneManager());
	EXPECT_EQ(Engine->getDevice(), Device);
	other->drop();
}

} // namespace
