// Input/output library: the file class, script loading and bytecode files.
#include "sqstdio.h"

#include "CFileStream.h"
#include "SqstdRegistration.h"
#include "SqstdStream.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using sqstd::CFileStream;

// Same lookup as for blobs but with the file type tag. Gives null for anything that is not a file
// instance with a native stream.
CFileStream* getFileStream(HSQUIRRELVM v, SQInteger idx)
{
	SQUserPointer p = nullptr;
	if (SQ_FAILED(sq_getinstanceup(v, idx, &p, sqstd::fileTypeTag())) || !p)
		return nullptr;
	return static_cast<CFileStream*>(static_cast<sqstd::IStream*>(p));
}

//! fopen modes: r, w or a, then optionally '+' and one of 'b' or 't', in either order.
bool isValidMode(const char* mode)
{
	if (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')
		return false;
	bool plus = false;
	bool kind = false;
	// Each flag may appear at most once: "rb+" and "r+b" pass, while "rbb", "r++" and any other
	// letter fail.
	for (const char* c = mode + 1; *c; ++c)
	{
		if (*c == '+' && !plus)
			plus = true;
		else if ((*c == 'b' || *c == 't') && !kind)
			kind = true;
		else
			return false;
	}
	return true;
}

#ifdef O_NONBLOCK
// Where O_NONBLOCK is not defined the flag is 0, and open behaves as usual.
const int NoWait = O_NONBLOCK;
#else
const int NoWait = 0;
#endif

//! fopen(path, mode) for regular files only (a new one is created for w and
//! a), never waiting in open(): a FIFO would wait for its other end for
//! good, and a script must not stop its host. Null with why set otherwise.
FILE* openRegular(const char* path, const char* mode, std::string& why)
{
	const bool update = std::strchr(mode, '+') != nullptr;
	// r maps to read-only, w and a to write-only, and any '+' to read-write.
	int flags = update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
	// r never creates a file; w and a create a missing one with mode 0666, less the umask.
	if (mode[0] != 'r')
		flags |= O_CREAT;
	if (mode[0] == 'a')
		flags |= O_APPEND;
	struct stat info = {};
	// A missing path passes this check, so w and a can create it. An existing FIFO, directory or
	// device is refused before open could block on it.
	if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
	{
		why = "not a regular file";
		return nullptr;
	}
	const int fd = open(path, flags | NoWait, 0666);
	if (fd < 0)
	{
		why = std::strerror(errno);
		return nullptr;
	}
	// Checked again on what was opened: the name may have changed meanwhile.
	if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
	{
		close(fd);
		why = "not a regular file";
		return nullptr;
	}
	// Truncated only now that it is known to be a regular file.
	if (mode[0] == 'w' && ftruncate(fd, 0) != 0)
	{
		why = std::strerror(errno);
		close(fd);
		return nullptr;
	}
	// fdopen takes over fd, so from here the FILE is closed with fclose. The fd is closed by hand
	// only when fdopen fails.
	FILE* file = fdopen(fd, mode);
	if (!file)
	{
		why = std::strerror(errno);
		close(fd);
	}
	return file;
}

SQInteger fileConstructor(HSQUIRRELVM v)
{
	FILE* file = nullptr;
	// A file opened from a path always belongs to the stream. A handle passed in is owned only
	// when the third argument is true.
	bool owns = true;
	if (sq_gettype(v, 2) == OT_STRING)
	{
		const SQChar* path = nullptr;
		const SQChar* mode = nullptr;
		sq_getstring(v, 2, &path);
		// The path form requires a mode string as the third argument.
		if (sq_gettop(v) < 3 || SQ_FAILED(sq_getstring(v, 3, &mode)))
			return sq_throwerror(v, "file(path, mode): mode expected");
		if (!isValidMode(mode))
			return sq_throwerror(v, "invalid file mode");
		std::string why;
		file = openRegular(path, mode, why);
		if (!file)
			return sq_throwerror(v, (std::string("cannot open file '") + path + "': " + why).c_str());
	}
	else
	{
		SQUserPointer p = nullptr;
		// The other form takes a FILE* as a user pointer, which is how sqstd_createfile passes it.
		sq_getuserpointer(v, 2, &p);
		file = static_cast<FILE*>(p);
		SQBool own = SQFalse;
		if (sq_gettop(v) > 2)
			sq_getbool(v, 3, &own);
		owns = own != SQFalse;
		if (!file)
			return sq_throwerror(v, "invalid file handle");
	}
	// Replaces any stream the instance already had, as the blob constructor does.
	delete getFileStream(v, 1);
	auto* stream = new CFileStream(file, owns);
	if (SQ_FAILED(sq_setinstanceup(v, 1, static_cast<sqstd::IStream*>(stream))))
	{
		delete stream;
		return sq_throwerror(v, "cannot create file object");
	}
	sq_setreleasehook(v, 1, sqstd::releaseStream);
	return 0;
}

SQInteger fileClose(HSQUIRRELVM v)
{
	CFileStream* f = getFileStream(v, 1);
	if (!f)
		return sq_throwerror(v, "invalid type tag: not a file");
	// The CFileStream stays attached to the instance after close and is freed only by the release
	// hook.
	f->close();
	return 0;
}

SQInteger fileTypeof(HSQUIRRELVM v)
{
	sq_pushstring(v, "file", -1);
	return 1;
}

// "xs|ps|b" means argument 2 is a string or a user pointer and argument 3 a string or a bool. -2
// requires at least one argument after the instance.
const SQRegFunction FileMethods[] = {{"constructor", fileConstructor, -2, "xs|ps|b"}, {"close", fileClose, 1, "x"},
	{"_typeof", fileTypeof, 1, "x"}, {nullptr, nullptr, 0, nullptr}};

// Leaves the compiled closure on the stack as the result without running it.
SQInteger ioLoadfile(HSQUIRRELVM v)
{
	const SQChar* path = nullptr;
	SQBool printError = SQFalse;
	sq_getstring(v, 2, &path);
	if (sq_gettop(v) > 2)
		sq_getbool(v, 3, &printError);
	if (SQ_FAILED(sqstd_loadfile(v, path, printError)))
		return SQ_ERROR;
	return 1;
}

SQInteger ioDofile(HSQUIRRELVM v)
{
	const SQChar* path = nullptr;
	SQBool printError = SQFalse;
	sq_getstring(v, 2, &path);
	if (sq_gettop(v) > 2)
		sq_getbool(v, 3, &printError);
	if (SQ_FAILED(sqstd_loadfile(v, path, printError)))
		return SQ_ERROR;
	// The dofile call's own this (stack slot 1) becomes the this of the loaded script.
	sq_push(v, 1);
	// The error travels on to the caller, whose handler reports it once.
	if (SQ_FAILED(sq_call(v, 1, SQTrue, SQFalse)))
		return SQ_ERROR;
	return 1;
}

SQInteger ioWriteclosuretofile(HSQUIRRELVM v)
{
	const SQChar* path = nullptr;
	sq_getstring(v, 2, &path);
	sq_push(v, 3);
	if (SQ_FAILED(sqstd_writeclosuretofile(v, path)))
		return SQ_ERROR;
	return 0;
}

const SQRegFunction IoFunctions[] = {{"loadfile", ioLoadfile, -2, ".sb"}, {"dofile", ioDofile, -2, ".sb"},
	{"writeclosuretofile", ioWriteclosuretofile, 3, ".sc"}, {nullptr, nullptr, 0, nullptr}};

// Read cursor over a file already loaded into memory, fed to sq_readclosure.
struct SBufferReader
{
	const std::string* Data;
	size_t Pos;
};

SQInteger readFromBuffer(SQUserPointer user, SQUserPointer dest, SQInteger size)
{
	auto* r = static_cast<SBufferReader*>(user);
	if (size <= 0)
		return 0;
	// left counts the unread bytes; reads past the end return fewer bytes and then 0.
	const size_t left = r->Data->size() - r->Pos;
	const size_t n = static_cast<size_t>(size) < left ? static_cast<size_t>(size) : left;
	std::memcpy(dest, r->Data->data() + r->Pos, n);
	r->Pos += n;
	return static_cast<SQInteger>(n);
}

SQInteger writeToBuffer(SQUserPointer user, SQUserPointer src, SQInteger size)
{
	if (size <= 0)
		return 0;
	// Appends each chunk that sq_writeclosure emits; returning size reports that the whole chunk
	// was taken.
	static_cast<std::string*>(user)->append(static_cast<const char*>(src), static_cast<size_t>(size));
	return size;
}

bool readWholeFile(const char* path, std::string& out, std::string& why)
{
	// Goes through openRegular, so loading a FIFO or a device fails instead of blocking.
	FILE* f = openRegular(path, "rb", why);
	if (!f)
		return false;
	char buffer[8192];
	size_t n = 0;
	// Reads in 8 KiB chunks until fread returns 0; ferror then tells a read error apart from the
	// end of the file.
	while ((n = fread(buffer, 1, sizeof(buffer), f)) > 0)
		out.append(buffer, n);
	const bool ok = !ferror(f);
	if (!ok)
		why = "read error";
	fclose(f);
	return ok;
}

// Expects the target table on the stack top. The slot is added only if the file instance was
// created; otherwise the pushed name is popped to keep the stack balanced.
void registerStdStream(HSQUIRRELVM v, const SQChar* name, FILE* file)
{
	sq_pushstring(v, name, -1);
	// SQFalse means the instances do not own the process's standard streams.
	if (SQ_SUCCEEDED(sqstd_createfile(v, file, SQFalse)))
		sq_newslot(v, -3, SQFalse);
	else
		sq_pop(v, 1);
}

} // namespace

// Wraps an already open FILE* by calling the registered class with root, pointer and own. On
// success the new instance is left on the stack top; on failure the stack is restored.
SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool own)
{
	const SQInteger top = sq_gettop(v);
	if (SQ_FAILED(sqstd::pushRegisteredClass(v, sqstd::FileRegistryKey)))
		return sq_throwerror(v, "the io library is not registered");
	sq_pushroottable(v);
	sq_pushuserpointer(v, file);
	sq_pushbool(v, own);
	if (SQ_FAILED(sq_call(v, 3, SQTrue, SQFalse)))
	{
		sq_settop(v, top);
		return SQ_ERROR;
	}
	// Drops the class that sits under the new instance.
	sq_remove(v, -2);
	return SQ_OK;
}

SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE* file)
{
	CFileStream* f = getFileStream(v, idx);
	if (!f)
		return sq_throwerror(v, "not a file");
	*file = f->getFile();
	return SQ_OK;
}

SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar* filename, SQBool printerror)
{
	std::string data;
	std::string why;
	if (!readWholeFile(filename, data, why))
		return sq_throwerror(v, (std::string("cannot open the file '") + filename + "': " + why).c_str());

	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
	// When the first two bytes, read little-endian, equal the bytecode tag, the file is loaded as
	// a compiled closure. Anything else is compiled as source text.
	if (data.size() >= 2 && (bytes[0] | (bytes[1] << 8)) == SQ_BYTECODE_STREAM_TAG)
	{
		// reader lives in this frame, which is enough because sq_readclosure finishes with it
		// before returning.
		SBufferReader reader{&data, 0};
		if (SQ_FAILED(sq_readclosure(v, readFromBuffer, &reader)))
			return SQ_ERROR;
		return SQ_OK;
	}
	size_t start = 0;
	if (data.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
		start = 3; // UTF-8 byte order mark
	// filename is passed as the source name for compile errors. Only the bytes after any skipped
	// byte order mark are compiled.
	return sq_compilebuffer(v, data.data() + start, static_cast<SQInteger>(data.size() - start), filename, printerror);
}

// Loads the file, then calls the closure with the value below it as this. Afterwards the closure
// is removed, and when retval is true the return value stays on top.
SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar* filename, SQBool retval, SQBool printerror)
{
	if (SQ_FAILED(sqstd_loadfile(v, filename, printerror)))
		return SQ_ERROR;
	// After loading, -1 is the closure and -2 the caller's this value, which is pushed again as
	// the call's argument.
	sq_push(v, -2);
	if (SQ_FAILED(sq_call(v, 1, retval, SQTrue)))
	{
		sq_pop(v, 1);
		return SQ_ERROR;
	}
	// With retval the stack ends in closure then result, so -2 removes the closure. Without it
	// only the closure remains, at -1.
	sq_remove(v, retval ? -2 : -1);
	return SQ_OK;
}

SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar* filename)
{
	// Serialize to memory first so that a failure leaves no partial file behind.
	std::string data;
	if (SQ_FAILED(sq_writeclosure(v, writeToBuffer, &data)))
		return SQ_ERROR;
	std::string why;
	FILE* f = openRegular(filename, "wb", why);
	if (!f)
		return sq_throwerror(v, (std::string("cannot open the file '") + filename + "': " + why).c_str());
	// A short write and an fclose failure both count as errors, and the incomplete file is then
	// removed.
	const bool written = fwrite(data.data(), 1, data.size(), f) == data.size();
	if (fclose(f) != 0 || !written)
	{
		remove(filename);
		return sq_throwerror(v, "io error while writing the bytecode file");
	}
	return SQ_OK;
}

SQRESULT sqstd_register_iolib(HSQUIRRELVM v)
{
	if (SQ_FAILED(sqstd::registerClass(
			v, "file", sqstd::fileTypeTag(), FileMethods, sqstd::StreamMethods, sqstd::FileRegistryKey)))
		return SQ_ERROR;
	sqstd::registerFunctions(v, IoFunctions);
	// Adds stdin, stdout and stderr as file instances that do not own their handles.
	registerStdStream(v, "stdin", stdin);
	registerStdStream(v, "stdout", stdout);
	registerStdStream(v, "stderr", stderr);
	return SQ_OK;
}
