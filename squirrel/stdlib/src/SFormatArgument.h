#ifndef SQSTD_S_FORMAT_ARGUMENT_H
#define SQSTD_S_FORMAT_ARGUMENT_H

namespace sqstd
{

enum EFormatArgumentKind
{
	EFAK_INTEGER,
	EFAK_FLOAT,
	EFAK_STRING,
	EFAK_OTHER //!< any value that no conversion accepts
};

//! One argument of a format call, decoupled from the VM's value types.
struct SFormatArgument
{
	EFormatArgumentKind Kind = EFAK_OTHER;
	int Integer = 0;
	float Float = 0.f;
	const char* Text = nullptr; //!< not owned; may contain zero bytes
	int Length = 0;
};

} // end namespace sqstd

#endif
