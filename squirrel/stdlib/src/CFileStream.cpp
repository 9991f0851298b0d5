/*
 * Implements the stream interface over a C FILE with stdio calls; every method first checks for a
 * detached file and then answers 0, -1 or false. resize goes down to the POSIX descriptor to
 * truncate.
 */
#include "CFileStream.h"

#include <unistd.h>

namespace sqstd
{

SQInteger CFileStream::read(void* buffer, SQInteger size)
{
	if (!File || size <= 0)
		return 0;
	return static_cast<SQInteger>(fread(buffer, 1, static_cast<size_t>(size), File));
}

SQInteger CFileStream::write(const void* buffer, SQInteger size)
{
	if (!File || size <= 0)
		return 0;
	return static_cast<SQInteger>(fwrite(buffer, 1, static_cast<size_t>(size), File));
}

bool CFileStream::flush()
{
	return File && fflush(File) == 0;
}

SQInteger CFileStream::tell()
{
	return File ? static_cast<SQInteger>(ftell(File)) : -1;
}

SQInteger CFileStream::len()
{
	if (!File)
		return -1;
	const long pos = ftell(File);
	// The length comes from seeking to the end and reading the position there; the saved position
	// is restored afterwards so callers see no movement.
	if (pos < 0 || fseek(File, 0, SEEK_END) != 0)
		return -1;
	const long size = ftell(File);
	fseek(File, pos, SEEK_SET);
	return static_cast<SQInteger>(size);
}

bool CFileStream::seek(SQInteger offset, EStreamOrigin origin)
{
	if (!File)
		return false;
	const int whence = origin == ESO_BEGIN ? SEEK_SET : (origin == ESO_CURRENT ? SEEK_CUR : SEEK_END);
	return fseek(File, offset, whence) == 0;
}

bool CFileStream::eos()
{
	if (!File || feof(File))
		return true;
	// A seekable file is at its end as soon as the position reaches the length,
	// before a read has run into it.
	const SQInteger size = len();
	return size >= 0 && tell() >= size;
}

bool CFileStream::resize(SQInteger size)
{
	// Buffered writes are flushed first so that they reach the file before it is cut to size.
	if (!File || size < 0 || fflush(File) != 0)
		return false;
	return ftruncate(fileno(File), size) == 0;
}

void CFileStream::close()
{
	// A borrowed file stays open for its owner; either way the stream is detached and reads as
	// invalid.
	if (File && Owns)
		fclose(File);
	File = nullptr;
}

} // end namespace sqstd
