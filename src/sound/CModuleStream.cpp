#include "CModuleStream.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <vector>

namespace audrel
{
namespace
{

// Larger files are not modules a presentation would carry; refusing them
// keeps a mislabelled huge file from being read into memory.
constexpr long long MAX_MODULE_FILE_SIZE = 64ll * 1024 * 1024;

} // namespace

CModuleStream* CModuleStream::open(IFileReader* file)
{
	const long long size = file->getSize() - file->getPos();
	if (size <= 0 || size > MAX_MODULE_FILE_SIZE)
		return nullptr;
	std::vector<unsigned char> bytes(static_cast<size_t>(size));
	if (file->read(bytes.data(), static_cast<int>(size)) != size)
		return nullptr;
	// The header check builds nothing; making a module of bytes that are
	// none costs a large allocation for every format tried.
	if (openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, bytes.data(), bytes.size(), bytes.size(),
			openmpt_log_func_silent, nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr)
		!= OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS)
		return nullptr;
	openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
		nullptr, openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
	if (!module)
		return nullptr;
	return new CModuleStream(module);
}

CModuleStream::CModuleStream(openmpt_module* module) : Module(module)
{
	Format.ChannelCount = 2;
	Format.SampleRate = RENDER_RATE;
	Format.SampleFormat = ESF_S16;
	const double seconds = openmpt_module_get_duration_seconds(Module);
	Format.FrameCount = std::isfinite(seconds) && seconds >= 0. ? static_cast<long long>(seconds * RENDER_RATE) : -1;
}

CModuleStream::~CModuleStream()
{
	openmpt_module_destroy(Module);
}

int CModuleStream::readFrames(void* target, int frameCount)
{
	if (frameCount <= 0)
		return 0;
	return static_cast<int>(openmpt_module_read_interleaved_stereo(Module, RENDER_RATE,
		static_cast<size_t>(frameCount), static_cast<int16_t*>(target)));
}

bool CModuleStream::setPosition(long long frame)
{
	openmpt_module_set_position_seconds(Module, static_cast<double>(frame) / RENDER_RATE);
	return true;
}

} // namespace audrel
