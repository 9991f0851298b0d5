#ifndef TANDRIL_TESTS_CTEMPORARYDIRECTORY_H
#define TANDRIL_TESTS_CTEMPORARYDIRECTORY_H

#include <string>
#include <vector>

namespace tandril::test
{

//! A fresh directory under the system's temporary folder, removed with its
//! contents when the object goes.
class CTemporaryDirectory
{
public:
	CTemporaryDirectory();
	~CTemporaryDirectory();

	const std::string& path() const { return Path; }
	std::string file(const std::string& name) const { return Path + "/" + name; }

	//! Writes bytes to a file in the directory and returns its path.
	std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
	std::string write(const std::string& name, const std::string& text) const;

	//! The whole content of a file; empty when it cannot be read.
	static std::vector<unsigned char> read(const std::string& path);

private:
	std::string Path;
};

} // namespace tandril::test

#endif
