// Io library through scripts, on temporary files.
#include "CScriptHarness.h"

#include <sqstdio.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{

std::string quoted(const std::string& path)
{
	// The path is inserted as is, so it must not contain characters that need escaping inside a
	// Squirrel string literal.
	return "\"" + path + "\"";
}

TEST(IoLibFile, writtenBytesMatchAHandAssembledImage)
{
	CTempDir dir;
	const std::string path = dir.path("out.bin");
	CScriptHarness h;
	// The script closes the file itself, so every byte is flushed before the host reads the file
	// back.
	ASSERT_TRUE(h.run("local f = file(" + quoted(path) + ", \"wb\");"
		"f.writen(0x04030201, 'i'); f.writen(-2, 's'); f.writen(0xABCD, 'w'); f.writen(-1, 'c'); f.writen(7, 'b');"
		"f.writen(1.0, 'f'); f.close();")) << h.LastError;
	// The writes appear end to end in call order with no padding, so a width change in any type
	// code would shift every later byte.
	const std::string expected("\x01\x02\x03\x04\xfe\xff\xcd\xab\xff\x07\x00\x00\x80\x3f", 14);
	EXPECT_EQ(readFileBytes(path), expected);
}

TEST(IoLibFile, readsAHandAssembledFixture)
{
	CTempDir dir;
	const std::string path = dir.path("in.bin");
	// 32-bit 1000, 16-bit -3, byte 200, double 0.5
	writeFileBytes(path, std::string("\xe8\x03\x00\x00\xfd\xff\xc8\x00\x00\x00\x00\x00\x00\xe0\x3f", 15));
	CScriptHarness h;
	// Tracing the output: len is 15. The four reads consume 4, 2, 1 and 8 bytes, so tell reports
	// 15 and eos is non-null. Seeking to 4 and reading "w" sees the two bytes of -3 as unsigned,
	// giving 65533. Seeking -1 from "e" reads the last byte. readblob(3) yields a blob whose
	// length and byte 1 both print as 3.
	ASSERT_TRUE(h.run("local f = file(" + quoted(path) + ", \"rb\");"
		"print(f.len() + \" \" + f.readn('i') + \" \" + f.readn('s') + \" \" + f.readn('b') + \" \" + f.readn('d') + \" \" + f.tell());"
		"print(\" \" + (f.eos() != null)); f.seek(4); print(\" \" + f.readn('w')); f.seek(-1, 'e'); print(\" \" + f.readn('b'));"
		"f.seek(0); local b = f.readblob(3); print(\" \" + typeof b + b.len() + b[1]);")) << h.LastError;
	EXPECT_EQ(h.Output, "15 1000 -3 200 0.5 15 true 65533 63 blob33");
}

TEST(IoLibFile, resizeTruncatesAndExtends)
{
	CTempDir dir;
	const std::string path = dir.path("r.bin");
	writeFileBytes(path, "abcdef");
	CScriptHarness h;
	// "rb+" opens the existing file for update without truncating it, so only resize shrinks it
	// from 6 bytes to 2.
	ASSERT_TRUE(h.run("local f = file(" + quoted(path) + ", \"rb+\"); f.resize(2); print(f.len()); f.close();")) << h.LastError;
	EXPECT_EQ(h.Output, "2");
	EXPECT_EQ(readFileBytes(path), "ab");
}

TEST(IoLibFile, writeblobAndPrintableStandardStreams)
{
	CTempDir dir;
	const std::string path = dir.path("w.bin");
	CScriptHarness h;
	ASSERT_TRUE(h.run("local b = blob(); b.writen(0x41, 'b'); b.writen(0x42, 'b');"
		"local f = file(" + quoted(path) + ", \"w\"); f.writeblob(b); print(f.flush() != null); f.close();"
		"print(\" \" + typeof stdout + typeof stderr + typeof stdin);")) << h.LastError;
	EXPECT_EQ(h.Output, "true filefilefile");
	EXPECT_EQ(readFileBytes(path), "AB");
}

class IoLibErrors : public ::testing::TestWithParam<SScriptErrorCase>
{
};

TEST_P(IoLibErrors, raiseAScriptError)
{
	CTempDir dir;
	writeFileBytes(dir.path("three.bin"), "abc");
	writeFileBytes(dir.path("bad.nut"), "local x = ;");
	std::string code = GetParam().Code;
	// Every DIR placeholder becomes the temp directory with a trailing slash, so "DIRthree.bin"
	// names the fixture written just above.
	for (size_t at = code.find("DIR"); at != std::string::npos; at = code.find("DIR"))
		code.replace(at, 3, dir.path(""));
	CScriptHarness h;
	EXPECT_FALSE(h.run(code));
	// The message must contain the expected text. The empty expectation for bad.nut demands only
	// failure, since every string contains it.
	EXPECT_NE(h.LastError.find(GetParam().Error), std::string::npos) << h.LastError;
}

INSTANTIATE_TEST_SUITE_P(BadInput, IoLibErrors, ::testing::Values(
	SScriptErrorCase{"file(\"DIRmissing.txt\", \"r\")", "cannot open file"},
	SScriptErrorCase{"file(\"DIRthree.bin\", \"rz\")", "invalid file mode"},
	SScriptErrorCase{"file(\"DIRthree.bin\", \"\")", "invalid file mode"},
	SScriptErrorCase{"file(\"DIRthree.bin\")", "mode expected"},
	SScriptErrorCase{"local f = file(\"DIRthree.bin\", \"rb\"); f.readn('i')", "read past the end"},
	SScriptErrorCase{"local f = file(\"DIRthree.bin\", \"rb\"); f.close(); f.readn('b')", "the stream is closed"},
	SScriptErrorCase{"local f = file(\"DIRthree.bin\", \"rb\"); f.seek(0, 'q')", "invalid origin"},
	SScriptErrorCase{"loadfile(\"DIRmissing.nut\")", "cannot open the file"},
	SScriptErrorCase{"dofile(\"DIRmissing.nut\")", "cannot open the file"},
	SScriptErrorCase{"loadfile(\"DIRbad.nut\")", ""},
	SScriptErrorCase{"writeclosuretofile(\"DIRno/such/dir.cnut\", function() {})", "cannot open the file"}));

class IoLibNonRegularFiles : public ::testing::TestWithParam<SScriptErrorCase>
{
};

// A FIFO would hold open() until its other end opens; a script must not be
// able to stop its host with one, nor write into a device.
TEST_P(IoLibNonRegularFiles, areRefusedWithoutWaiting)
{
	CTempDir dir;
	// The FIFO is never opened at its other end, so any open that waited on it would hang the test
	// instead of failing.
	ASSERT_EQ(mkfifo(dir.path("pipe").c_str(), 0600), 0);
	ASSERT_TRUE(std::filesystem::create_directory(dir.path("folder")));
	std::string code = GetParam().Code;
	std::string error = GetParam().Error;
	// The placeholder is replaced in the expected message as well, because the error quotes the
	// full path.
	for (std::string* text : {&code, &error})
		for (size_t at = text->find("DIR"); at != std::string::npos; at = text->find("DIR"))
			text->replace(at, 3, dir.path(""));
	CScriptHarness h;
	EXPECT_FALSE(h.run(code));
	EXPECT_NE(h.LastError.find(error), std::string::npos) << h.LastError;
}

// Devices are refused whether they are opened for reading or for writing, and so are directories.
INSTANTIATE_TEST_SUITE_P(FifosFoldersDevices, IoLibNonRegularFiles, ::testing::Values(
	SScriptErrorCase{"file(\"DIRpipe\", \"r\")", "cannot open file 'DIRpipe': not a regular file"},
	SScriptErrorCase{"file(\"DIRpipe\", \"wb\")", "cannot open file 'DIRpipe': not a regular file"},
	SScriptErrorCase{"file(\"DIRpipe\", \"a+\")", "cannot open file 'DIRpipe': not a regular file"},
	SScriptErrorCase{"file(\"DIRfolder\", \"r\")", "cannot open file 'DIRfolder': not a regular file"},
	SScriptErrorCase{"file(\"/dev/zero\", \"r\")", "cannot open file '/dev/zero': not a regular file"},
	SScriptErrorCase{"file(\"/dev/null\", \"w\")", "cannot open file '/dev/null': not a regular file"},
	SScriptErrorCase{"loadfile(\"DIRpipe\")", "cannot open the file 'DIRpipe': not a regular file"},
	SScriptErrorCase{"dofile(\"DIRpipe\")", "cannot open the file 'DIRpipe': not a regular file"},
	SScriptErrorCase{"dofile(\"DIRfolder\")", "cannot open the file 'DIRfolder': not a regular file"},
	SScriptErrorCase{"writeclosuretofile(\"DIRpipe\", function() {})",
		"cannot open the file 'DIRpipe': not a regular file"}));

TEST(IoLibScripts, dofileRunsWithTheCallersThisAndReturnsTheResult)
{
	CTempDir dir;
	const std::string path = dir.path("s.nut");
	// The file begins with a UTF-8 byte order mark, which dofile must skip before compiling the
	// rest.
	writeFileBytes(path, "\xEF\xBB\xBFglobalFromFile <- 5; return 6 * 7;");
	CScriptHarness h;
	// globalFromFile is readable afterwards because the file ran with the caller's this, the root
	// table, so its new slot was created there.
	ASSERT_TRUE(h.run("print(dofile(" + quoted(path) + ") + \" \" + globalFromFile)")) << h.LastError;
	EXPECT_EQ(h.Output, "42 5");
}

TEST(IoLibScripts, loadfileReturnsACallableClosure)
{
	CTempDir dir;
	const std::string path = dir.path("f.nut");
	// vargv holds the call's arguments, so f(21) returns 42; a call with none would return -1.
	writeFileBytes(path, "return vargv.len() > 0 ? vargv[0] * 2 : -1;");
	CScriptHarness h;
	ASSERT_TRUE(h.run("local f = loadfile(" + quoted(path) + "); print(typeof f + \" \" + f(21))")) << h.LastError;
	EXPECT_EQ(h.Output, "function 42");
}

TEST(IoLibScripts, bytecodeRoundTripThroughWriteclosuretofile)
{
	CTempDir dir;
	const std::string source = dir.path("src.nut");
	const std::string bytecode = dir.path("out.cnut");
	writeFileBytes(source, "local t = [3, 1, 2]; t.sort(); return format(\"%d%d%d\", t[0], t[1], t[2]);");
	CScriptHarness h;
	ASSERT_TRUE(h.run("writeclosuretofile(" + quoted(bytecode) + ", loadfile(" + quoted(source) + "))")) << h.LastError;
	const std::string bytes = readFileBytes(bytecode);
	// Only the two leading bytes are checked here. The round trip below shows the rest of the file
	// loads and runs.
	ASSERT_GE(bytes.size(), 2u);
	EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFA);
	EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFA);
	// dofile and loadfile must both recognise bytecode by its header and run it, each giving the
	// sorted digits 123.
	ASSERT_TRUE(h.run("print(dofile(" + quoted(bytecode) + ") + \" \" + loadfile(" + quoted(bytecode) + ")())")) << h.LastError;
	EXPECT_EQ(h.Output, "123 123");
}

TEST(IoLibScripts, damagedOrForeignBytecodeIsAClearError)
{
	CTempDir dir;
	const std::string source = dir.path("src.nut");
	const std::string bytecode = dir.path("out.cnut");
	writeFileBytes(source, "return 1;");
	CScriptHarness h;
	ASSERT_TRUE(h.run("writeclosuretofile(" + quoted(bytecode) + ", loadfile(" + quoted(source) + "))")) << h.LastError;
	const std::string good = readFileBytes(bytecode);

	const std::string truncated = dir.path("truncated.cnut");
	// Half of the file keeps a valid header, so the loader must notice the cut while reading the
	// body.
	writeFileBytes(truncated, good.substr(0, good.size() / 2));
	EXPECT_FALSE(h.run("loadfile(" + quoted(truncated) + ")"));
	EXPECT_FALSE(h.LastError.empty());

	const std::string foreign = dir.path("foreign.cnut");
	// Keeps the two header bytes that the writer emits but follows them with content it never
	// produced. The length 15 is given explicitly because of the zero bytes.
	writeFileBytes(foreign, std::string("\xFA\xFA" "RIQS\x01\x00\x00\x00garbage", 15));
	EXPECT_FALSE(h.run("loadfile(" + quoted(foreign) + ")"));
	EXPECT_FALSE(h.LastError.empty());
}

TEST(IoLibApi, dofileLeavesThisAndPushesTheResult)
{
	CTempDir dir;
	const std::string path = dir.path("r.nut");
	writeFileBytes(path, "return 9;");
	CScriptHarness h;
	HSQUIRRELVM v = h.getVm();
	// The root table pushed here is the this that sqstd_dofile calls the script with. It stays at
	// index 1 throughout.
	sq_pushroottable(v);
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, path.c_str(), SQTrue, SQFalse)));
	// With retval true, the result is pushed above the table, so the top is 2 and the table is
	// still at 1.
	ASSERT_EQ(sq_gettop(v), 2);
	SQInteger result = 0;
	ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &result)));
	EXPECT_EQ(result, 9);
	EXPECT_EQ(sq_gettype(v, 1), OT_TABLE);
	sq_settop(v, 1);
	// With retval false, nothing is left pushed, so the stack returns to just the table.
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_dofile(v, path.c_str(), SQFalse, SQFalse)));
	EXPECT_EQ(sq_gettop(v), 1);
	// Leaves the stack empty, as the harness constructor left it.
	sq_settop(v, 0);
}

TEST(IoLibApi, createfileWrapsAHostStream)
{
	CTempDir dir;
	const std::string path = dir.path("host.txt");
	FILE* f = fopen(path.c_str(), "wb");
	ASSERT_NE(f, nullptr);
	CScriptHarness h;
	HSQUIRRELVM v = h.getVm();
	// SQFalse tells the file object not to own the stream, so releasing the object must not close
	// f.
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_createfile(v, f, SQFalse)));
	SQFILE back = nullptr;
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_getfile(v, -1, &back)));
	EXPECT_EQ(back, f);
	// Pops the file object so that it can be released before f is used again.
	sq_settop(v, 0);
	// The file object did not own the stream, so it is still open here.
	EXPECT_EQ(fputc('z', f), 'z');
	fclose(f);
	EXPECT_EQ(readFileBytes(path), "z");
}

} // namespace
