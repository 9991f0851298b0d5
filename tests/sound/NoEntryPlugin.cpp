// A shared library named like a plugin that lacks the entry point.
extern "C" __attribute__((visibility("default"))) int notThePluginEntry()
{
	return 1;
}
