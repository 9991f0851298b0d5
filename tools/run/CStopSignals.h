#ifndef TANDRIL_TOOLS_CSTOPSIGNALS_H
#define TANDRIL_TOOLS_CSTOPSIGNALS_H

#include <csignal>

namespace tandril::tools
{

//! SIGINT and SIGTERM held back in this thread (and the threads it starts)
//! for as long as the object lives, to be taken when it suits: a session
//! asked to stop then ends as if its window had closed. Processes started
//! meanwhile inherit the block, so a child that must stay open to them is
//! started before.
class CStopSignals
{
public:
	CStopSignals();
	~CStopSignals();

	CStopSignals(const CStopSignals&) = delete;
	CStopSignals& operator=(const CStopSignals&) = delete;

	//! True when one of the two has come (it is taken).
	bool arrived();

private:
	sigset_t Stops;
	sigset_t Previous;
};

} // namespace tandril::tools

#endif
