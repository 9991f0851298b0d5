// Blob library through scripts: the stream methods, byte access and the cast helpers.
#include "CScriptHarness.h"

#include <sqstdblob.h>

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Each case runs Code and compares everything it printed with Expected.
class BlobLib : public ::testing::TestWithParam<SScriptCase>
{
};

TEST_P(BlobLib, printsTheExpectedValue)
{
	CScriptHarness h;
	ASSERT_TRUE(h.run(GetParam().Code)) << h.LastError;
	EXPECT_EQ(h.Output, GetParam().Expected);
}

// writen of 0x01020304 as 'i' gives b[0] = 4 and b[3] = 1 on a little-endian host, so the output
// ends in "41". writen(300, 'b') keeps 300 & 0xff = 44, and the widths 2 + 2 + 1 + 1 give length
// 6. seek returns -1 when it fails and 0 when it succeeds: from 8 bytes, seek(-2, 'e') lands at 6
// and seek(1, 'c') at 7. swap2 turns 1 2 3 4 into 2 1 4 3, and swap4 then gives 3 4 1 2.
// readblob(5) at position 1 of 3 bytes returns only 2. The foreach sum is 1 + 12 + 23 = 36.
INSTANTIATE_TEST_SUITE_P(Class, BlobLib, ::testing::Values(
	SScriptCase{"local b = blob(4); print(b.len() + \" \" + b.tell() + \" \" + b[3])", "4 0 0"},
	SScriptCase{"local b = blob(); print(b.len() + \" \" + (b.eos() != null))", "0 true"},
	SScriptCase{"local b = blob(); b.writen(0x01020304, 'i'); print(b.len() + \" \" + b.tell() + \" \" + b[0] + b[3])",
		"4 4 41"},
	SScriptCase{"local b = blob(); foreach (v in [-2, 70000]) b.writen(v, 'i'); b.seek(0); print(b.readn('i') + \" \" + b.readn('l'))",
		"-2 70000"},
	SScriptCase{"local b = blob(); b.writen(-2, 's'); b.writen(65535, 'w'); b.writen(-1, 'c'); b.writen(300, 'b');"
		"b.seek(0); print(b.readn('s') + \" \" + b.readn('w') + \" \" + b.readn('c') + \" \" + b.readn('b') + \" \" + b.len())",
		"-2 65535 -1 44 6"},
	SScriptCase{"local b = blob(); b.writen(1.5, 'f'); b.writen(-0.25, 'd'); b.seek(0);"
		"print(format(\"%.2f %.2f %d\", b.readn('f'), b.readn('d'), b.len()))", "1.50 -0.25 12"},
	SScriptCase{"local b = blob(2); print(b.seek(3) + \" \" + b.seek(-1, 'c') + \" \" + b.seek(2) + \" \" + b.tell())", "-1 -1 0 2"},
	SScriptCase{"local b = blob(8); b.seek(-2, 'e'); print(b.tell()); b.seek(1, 'c'); print(b.tell()); b.seek(3); print(b.tell())",
		"673"},
	SScriptCase{"local b = blob(2); b[1] = 0xff; b[0] = 256 + 7; print(b[0] + \" \" + b[1])", "7 255"},
	// resize changes the capacity; the length only ever shrinks to it.
	SScriptCase{"local b = blob(2); b.resize(5); print(b.len()); b.resize(1); print(b.len())", "21"},
	SScriptCase{"local b = blob(); foreach (x in [1, 2, 3, 4]) b.writen(x, 'b'); b.swap2(); print(b[0] + \"\" + b[1] + b[2] + b[3]);"
		"b.swap4(); print(\" \" + b[0] + b[1] + b[2] + b[3])", "2143 3412"},
	SScriptCase{"local b = blob(); foreach (x in [1, 2, 3]) b.writen(x, 'b'); b.seek(1); local c = b.readblob(5);"
		"print(typeof c + \" \" + c.len() + \" \" + c[0] + c[1])", "blob 2 23"},
	SScriptCase{"local a = blob(); a.writen(9, 'b'); local b = blob(); b.writen(1, 'b'); b.writeblob(a); print(b.len() + \" \" + b[1])",
		"2 9"},
	SScriptCase{"local b = blob(3); b[0] = 1; b[1] = 2; b[2] = 3; local s = 0; foreach (i, v in b) s += i * 10 + v; print(s)", "36"},
	SScriptCase{"local a = blob(1); local b = clone a; b[0] = 5; print(a[0] + \" \" + b[0] + \" \" + typeof b)", "0 5 blob"},
	SScriptCase{"print(typeof blob(1) + \" \" + (blob(1) instanceof blob))", "blob true"},
	SScriptCase{"local b = blob(); print(b.flush() != null)", "true"}));

// castf2i(1.0) yields the bit pattern of the 32-bit float 1.0. swap2(0x0080) becomes 0x8000, read
// as signed 16-bit, which is -32768. swap4(0x01020304) is 0x04030201 = 67305985.
INSTANTIATE_TEST_SUITE_P(Helpers, BlobLib, ::testing::Values(
	SScriptCase{"print(castf2i(1.0))", "1065353216"},
	SScriptCase{"print(format(\"%.1f\", casti2f(1065353216)))", "1.0"},
	SScriptCase{"print(swap2(0x0102) + \" \" + swap2(0x0080))", "513 -32768"},
	SScriptCase{"print(swap4(0x01020304))", "67305985"},
	SScriptCase{"print(format(\"%.2f\", swapfloat(swapfloat(2.5))) + \" \" + castf2i(swapfloat(1.0)))", "2.50 32831"}));

class BlobLibErrors : public ::testing::TestWithParam<SScriptErrorCase>
{
};

TEST_P(BlobLibErrors, raiseAScriptError)
{
	CScriptHarness h;
	EXPECT_FALSE(h.run(GetParam().Code));
	EXPECT_NE(h.LastError.find(GetParam().Error), std::string::npos) << h.LastError;
}

// blob(3) is one byte short of a 4-byte 'i' read. Calling b.len with a regexp as this fails the
// blob's type-tag check.
INSTANTIATE_TEST_SUITE_P(BadInput, BlobLibErrors, ::testing::Values(
	SScriptErrorCase{"local b = blob(3); b.readn('i')", "read past the end"},
	SScriptErrorCase{"local b = blob(4); b.seek(4); b.readn('b')", "read past the end"},
	SScriptErrorCase{"local b = blob(); b.readblob(4)", "no data left to read"},
	SScriptErrorCase{"local b = blob(2); b.readn('z')", "invalid format"},
	SScriptErrorCase{"local b = blob(2); b.writen(1, 'q')", "invalid format"},
	SScriptErrorCase{"local b = blob(2); print(b[2])", "index out of range"},
	SScriptErrorCase{"local b = blob(2); b[-1] = 0", "index out of range"},
	SScriptErrorCase{"local b = blob(2); print(b.nothing)", "nothing"},
	SScriptErrorCase{"blob(-1)", "negative size"},
	SScriptErrorCase{"local b = blob(2); b.seek(0, 'x')", "invalid origin"},
	SScriptErrorCase{"local b = blob(2); b.resize(-1)", "negative size"},
	SScriptErrorCase{"local b = blob(2); b.writeblob(\"text\")", "parameter"},
	SScriptErrorCase{"local b = blob(2); b.len.call(regexp(\"a\"))", "invalid type tag"}));

TEST(BlobLibApi, createGetAndSizeAgree)
{
	CScriptHarness h;
	HSQUIRRELVM v = h.getVm();
	// sqstd_createblob pushes the new blob and returns its buffer, so on a fresh VM the stack top
	// becomes 1.
	SQUserPointer data = sqstd_createblob(v, 3);
	ASSERT_NE(data, nullptr);
	std::memcpy(data, "abc", 3);
	EXPECT_EQ(sq_gettop(v), 1);
	EXPECT_EQ(sqstd_getblobsize(v, -1), 3);
	SQUserPointer again = nullptr;
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_getblob(v, -1, &again)));
	EXPECT_EQ(again, data);
	sq_pushinteger(v, 1);
	// An integer is not a blob: getblob fails and getblobsize returns -1.
	EXPECT_TRUE(SQ_FAILED(sqstd_getblob(v, -1, &again)));
	EXPECT_EQ(sqstd_getblobsize(v, -1), -1);
	sq_settop(v, 0);
}

} // namespace
