#ifndef TANDRIL_PLATFORM_CFONTFACELOOKUP_H
#define TANDRIL_PLATFORM_CFONTFACELOOKUP_H

#include "platform/SFontFaceFile.h"

#include <ILogger.h>
#include <IReferenceCounted.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace tandril
{

//! Finds font files for face names: on Linux through fontconfig, on Windows
//! in the Windows fonts folder.
/** On Linux the common Windows faces are served by the free faces made with
the same metrics (Arial by Liberation Sans, Times New Roman by Liberation
Serif, Courier New by Liberation Mono, ...), so text keeps the width it was
authored with. A name that no installed family answers gets FallbackFamily, logged once
per name for the life of this object; answers are cached per name and style. */
class CFontFaceLookup : public virtual irr::IReferenceCounted
{
public:
	//! Liberation Sans on Linux, Arial on Windows.
	static const char* const FallbackFamily;

	//! The logger (may be null) receives the fallback lines; held by reference.
	explicit CFontFaceLookup(irr::ILogger* logger);
	~CFontFaceLookup() override;

	CFontFaceLookup(const CFontFaceLookup&) = delete;
	CFontFaceLookup& operator=(const CFontFaceLookup&) = delete;

	//! The file for a face name (8-bit, read as Latin-1) in the style asked
	//! for; false only when no font file is known at all.
	bool find(const std::string& face, bool bold, bool italic, SFontFaceFile& out);

	//! The free family standing in for a Windows face name (any letter
	//! case), or null when the name has no stand-in.
	static const char* getStandIn(const std::string& face);

	//! How many names have fallen back so far.
	size_t getFallbackCount() const { return LoggedNames.size(); }

private:
	//! The family name to look for a face name under.
	static std::string getFamily(const std::string& face);
	bool match(const std::string& family, bool bold, bool italic, SFontFaceFile& out, bool& familyFound) const;

	irr::ILogger* Logger;
	std::map<std::tuple<std::string, bool, bool>, SFontFaceFile> Cache;
	std::set<std::string> LoggedNames;
};

} // namespace tandril

#endif
