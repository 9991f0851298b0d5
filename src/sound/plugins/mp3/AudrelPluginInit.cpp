/*
 * Plugin entry point that gives the engine an MP3 stream loader and then drops its own creation
 * reference.
 */
#include "CMp3StreamLoader.h"
#include "audrel/ISoundEngine.h"

extern "C" __attribute__((visibility("default"))) void AudrelPluginInit(audrel::ISoundEngine* engine,
	const char* versionText)
{
	(void)versionText;
	audrel::CMp3StreamLoader* loader = new audrel::CMp3StreamLoader;
	engine->addStreamLoader(loader);
	loader->drop();
}
