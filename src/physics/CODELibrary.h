#ifndef TANDRIL_PHYSICS_CODELIBRARY_H
#define TANDRIL_PHYSICS_CODELIBRARY_H

namespace tandril
{

//! Keeps ODE initialised while at least one holder lives.
/** ODE must be initialised once before use and may not be initialised again
until it is closed, so the first holder initialises it and the last one
closes it. Main thread only, like everything that uses ODE here. */
class CODELibrary
{
public:
	CODELibrary();
	~CODELibrary();

	CODELibrary(const CODELibrary&) = delete;
	CODELibrary& operator=(const CODELibrary&) = delete;
};

} // namespace tandril

#endif
