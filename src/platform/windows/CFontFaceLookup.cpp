#include "platform/CFontFaceLookup.h"

#include "platform/windows/CWin32Text.h"
#include "platform/windows/Win32.h"

#include <cstdio>
#include <vector>

namespace tandril
{

const char* const CFontFaceLookup::FallbackFamily = "Arial";

namespace
{

struct SFaceFiles
{
	const char* Family;
	// Regular, bold, italic, bold italic.
	const char* Files[4];
};

// The usual file names of the faces every Windows installation has, for a
// system whose font list does not name them.
const SFaceFiles KnownFaces[] = {
	{"arial", {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"}},
	{"times new roman", {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"}},
	{"courier new", {"cour.ttf", "courbd.ttf", "couri.ttf", "courbi.ttf"}},
};

const char* const StyleNames[4] = {"", " Bold", " Italic", " Bold Italic"};

std::string lowerAscii(std::string text)
{
	for (char& c : text)
		if (c >= 'A' && c <= 'Z')
			c = char(c + ('a' - 'A'));
	return text;
}

std::wstring getFontsFolder()
{
	std::vector<wchar_t> buffer(32768);
	const win32::UINT length = win32::GetWindowsDirectoryW(buffer.data(), static_cast<win32::UINT>(buffer.size()));
	if (length == 0 || length >= buffer.size())
		return std::wstring();
	return std::wstring(buffer.data(), length) + L"\\Fonts";
}

bool fileExists(const std::string& path)
{
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (!file)
		return false;
	std::fclose(file);
	return true;
}

//! The file the system's font list gives for "<family><style> (TrueType)",
//! as a name the ANSI functions can open; empty when it names none.
std::string listedFile(const std::wstring& folder, const std::string& family, int style)
{
	win32::HKEY key = nullptr;
	if (win32::RegOpenKeyExW(win32::localMachineKey(), L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0,
			win32::KeyQueryValue, &key)
		!= win32::ErrorSuccess)
		return std::string();
	const std::wstring valueName = CWin32Text::fromAnsi(family + StyleNames[style] + " (TrueType)");
	std::vector<wchar_t> data(1024, L'\0');
	win32::DWORD size = static_cast<win32::DWORD>((data.size() - 1) * sizeof(wchar_t));
	win32::DWORD type = 0;
	const bool found = win32::RegQueryValueExW(key, valueName.c_str(), nullptr, &type,
						   reinterpret_cast<unsigned char*>(data.data()), &size)
			== win32::ErrorSuccess
		&& (type == win32::RegSz || type == win32::RegExpandSz);
	win32::RegCloseKey(key);
	if (!found)
		return std::string();
	std::wstring file(data.data());
	// A bare name lies in the fonts folder; a full path stands as it is.
	if (file.find(L'\\') == std::wstring::npos)
		file = folder + L"\\" + file;
	const std::string path = CWin32Text::toAnsiPath(file);
	return !path.empty() && fileExists(path) ? path : std::string();
}

//! The file of a known face in the fonts folder; empty when absent.
std::string knownFile(const std::wstring& folder, const std::string& family, int style)
{
	const std::string lower = lowerAscii(family);
	for (const SFaceFiles& face : KnownFaces)
		if (lower == face.Family)
		{
			const std::string path = CWin32Text::toAnsiPath(folder + L"\\" + CWin32Text::fromAnsi(face.Files[style]));
			return !path.empty() && fileExists(path) ? path : std::string();
		}
	return std::string();
}

//! The family's face in the style asked for, else its regular face, which
//! FreeType then emboldens or slants.
bool findStyled(const std::wstring& folder, const std::string& family, bool bold, bool italic, SFontFaceFile& out)
{
	const int wanted = (bold ? 1 : 0) + (italic ? 2 : 0);
	for (const int style : {wanted, 0})
	{
		std::string path = listedFile(folder, family, style);
		if (path.empty())
			path = knownFile(folder, family, style);
		if (path.empty())
			continue;
		out.Path = path;
		out.Index = 0;
		out.NeedsEmbolden = bold && (style & 1) == 0;
		out.NeedsSlant = italic && (style & 2) == 0;
		return true;
	}
	return false;
}

} // namespace

std::string CFontFaceLookup::getFamily(const std::string& face)
{
	return face;
}

bool CFontFaceLookup::match(const std::string& family, bool bold, bool italic, SFontFaceFile& out,
	bool& familyFound) const
{
	familyFound = false;
	const std::wstring folder = getFontsFolder();
	if (folder.empty())
		return false;
	if (findStyled(folder, family, bold, italic, out))
	{
		familyFound = true;
		return true;
	}
	// Like fontconfig, answer some face even for an unknown family.
	return findStyled(folder, FallbackFamily, bold, italic, out);
}

} // namespace tandril
