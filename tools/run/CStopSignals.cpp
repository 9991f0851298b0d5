/*
 * Blocks SIGINT and SIGTERM in the calling thread while the object lives, lets them be polled
 * without waiting, and puts the earlier mask back on destruction.
 */
#include "run/CStopSignals.h"

#include <ctime>
#include <pthread.h>

namespace tandril::tools
{

CStopSignals::CStopSignals()
{
	sigemptyset(&Stops);
	sigaddset(&Stops, SIGINT);
	sigaddset(&Stops, SIGTERM);
	pthread_sigmask(SIG_BLOCK, &Stops, &Previous);
}

CStopSignals::~CStopSignals()
{
	pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
}

bool CStopSignals::arrived()
{
	const timespec now = {0, 0};
	return sigtimedwait(&Stops, nullptr, &now) > 0;
}

} // namespace tandril::tools
