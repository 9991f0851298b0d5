// Font descriptions: fields, keys and the display form of the overlay's property.
#include "nodes/SVornFontDescription.h"

#include <gtest/gtest.h>

using tandril::SVornFontDescription;

namespace
{

// One parse case, whose expected fields are checked only when Valid is true.
struct SDescriptionCase
{
	const char* Text;
	bool Valid;
	int Size;
	const char* Face;
	bool Italic;
	bool Bold;
	bool Flag;
};

TEST(FontDescriptionTest, FieldsAreReadFromTheDescription)
{
	// The rows show the parsing rules. A #fnt_ prefix in any case is optional, and blanks, tabs
	// and line ends around fields are dropped. The size's leading number is truncated toward zero
	// (9.8 to 9, -9.8 to -9), takes an exponent, clamps to the int range and ignores trailing
	// text, and no number at all gives 12. Fewer than six fields fail, while extras stay in the
	// last field, so "true;x" is not a true flag. Each style field matches only its own keyword.
	const SDescriptionCase cases[] = {
		{"#fnt_10;Default;Arial;Normal;Normal;False", true, 10, "Arial", false, false, false},
		{"10;Default;Arial;Normal;Normal;False", true, 10, "Arial", false, false, false},
		{"#FNT_10;Default;Arial;Normal;Normal;False", true, 10, "Arial", false, false, false},
		{" \t#fnt_12 ;x; Times New Roman\t;ITALIC;Bold; TRUE \r\n", true, 12, "Times New Roman", true, true, true},
		{"#fnt_8;x;Courier New;italic;normal;false", true, 8, "Courier New", true, false, false},
		{"#fnt_9.8;Default;Arial;Normal;Normal;False", true, 9, "Arial", false, false, false},
		{"-9.8;Default;Arial;Normal;Normal;False", true, -9, "Arial", false, false, false},
		{"+7.5;a;Arial;b;c;d", true, 7, "Arial", false, false, false},
		{"1e3;a;Arial;b;c;d", true, 1000, "Arial", false, false, false},
		{"0;a;Arial;b;c;d", true, 0, "Arial", false, false, false},
		{"1e40;a;Arial;b;c;d", true, 2147483647, "Arial", false, false, false},
		{"-1e40;a;Arial;b;c;d", true, -2147483647 - 1, "Arial", false, false, false},
		{"14pt;a;Arial;b;c;d", true, 14, "Arial", false, false, false},
		{"big;a;Arial;b;c;d", true, 12, "Arial", false, false, false},
		{";;;;;", true, 12, "", false, false, false},
		{";;;;", false, 0, "", false, false, false},
		{"10;a;b;c;d;true;x", true, 10, "b", false, false, false},
		{"10;a;b;c;d; true ", true, 10, "b", false, false, true},
		{"10;a;bold italic;bold ;  italic;true", true, 10, "bold italic", false, false, true},
		{"10;Default;Arial", false, 0, "", false, false, false},
		{"10;Default;Arial;Normal;Normal", false, 0, "", false, false, false},
		{"#fnt_", false, 0, "", false, false, false},
		{"", false, 0, "", false, false, false},
	};
	for (const SDescriptionCase& c : cases)
	{
		SCOPED_TRACE(c.Text);
		SVornFontDescription fields;
		// A failed parse must leave this marker in place, which shows that it writes no field.
		fields.Face = "untouched";
		ASSERT_EQ(SVornFontDescription::parse(c.Text, fields), c.Valid);
		if (!c.Valid)
		{
			EXPECT_EQ(fields.Face, "untouched");
			continue;
		}
		EXPECT_EQ(fields.Size, c.Size);
		EXPECT_EQ(fields.Face, c.Face);
		EXPECT_EQ(fields.Italic, c.Italic);
		EXPECT_EQ(fields.Bold, c.Bold);
		EXPECT_EQ(fields.Flag, c.Flag);
	}
}

TEST(FontDescriptionTest, KeysIgnoreCaseAndSurroundingBlanks)
{
	const std::string key = SVornFontDescription::makeKey("#fnt_10;Default;Arial;Normal;Normal;False");
	// Keys are lowercased and keep the #fnt_ prefix, so a bare description gets a different key.
	EXPECT_EQ(key, "#fnt_10;default;arial;normal;normal;false");
	EXPECT_EQ(SVornFontDescription::makeKey(" \t#FNT_10;DEFAULT;arial;Normal;NORMAL;false\r\n"), key);
	EXPECT_NE(SVornFontDescription::makeKey("10;Default;Arial;Normal;Normal;False"), key);
	// Only ASCII letters change: other bytes are kept as they are.
	EXPECT_EQ(SVornFontDescription::makeKey("10;A;\xC9t\xE9;n;n;f"), "10;a;\xC9t\xE9;n;n;f");
}

TEST(FontDescriptionTest, DisplayFormDropsThePrefixAndReadingBackAddsIt)
{
	struct SCase
	{
		const char* Description;
		const char* Display;
	};
	const SCase cases[] = {
		{"#fnt_10;Default;Arial;Normal;Normal;False", "10;Default;Arial;Normal;Normal;False"},
		{"  #fnt_10;a;b;c;d;e\n", "10;a;b;c;d;e"},
		{"10;a;b;c;d;e", "10;a;b;c;d;e"},
		{"#FNT_10;a;b;c;d;e", "#FNT_10;a;b;c;d;e"},
		{"", ""},
	};
	// Only the lowercase prefix is stripped, so "#FNT_" stays.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Description);
		EXPECT_EQ(SVornFontDescription::toDisplayForm(c.Description), c.Display);
	}
	// In these two calls the trailing blank is dropped, but the leading one stays after the added
	// prefix.
	EXPECT_EQ(SVornFontDescription::fromDisplayForm("10;Default;Arial;Normal;Normal;False "),
		"#fnt_10;Default;Arial;Normal;Normal;False");
	EXPECT_EQ(SVornFontDescription::fromDisplayForm(" 10;a;b;c;d;e"), "#fnt_ 10;a;b;c;d;e");
}

} // namespace
