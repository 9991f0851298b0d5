#ifndef TANDRIL_TESTS_SUPPORT_CNOFILES_H
#define TANDRIL_TESTS_SUPPORT_CNOFILES_H

#include "json/IAssetSource.h"

namespace tandril::test
{

//! An asset source for payloads that name no files: any file asked for is an error.
class CNoFiles : public tools::IAssetSource
{
public:
	std::vector<irr::u8> staticMesh(const std::string&, const std::string& pointer) override
	{
		throw tools::CJsonError(pointer, "no files here");
	}
	std::vector<irr::u8> embeddedFile(
		irr::s32, const std::string&, const tools::json&, const std::string& pointer) override
	{
		throw tools::CJsonError(pointer, "no files here");
	}
	std::string text(const std::string&, const std::string& pointer) override
	{
		throw tools::CJsonError(pointer, "no files here");
	}
};

} // namespace tandril::test

#endif
