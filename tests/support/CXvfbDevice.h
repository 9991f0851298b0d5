#ifndef TANDRIL_TESTS_CXVFBDEVICE_H
#define TANDRIL_TESTS_CXVFBDEVICE_H

#include "support/CXvfb.h"

#include <IrrlichtDevice.h>

namespace tandril::test
{

//! A private X server and one 320x240 Burning's Video window on it, for a
//! suite that draws and reads its pixels back.
/** One server and one device serve a whole suite: the server resets when its
last client leaves and refuses connections meanwhile, so a client that comes
right after another may fail; the device is retried for the same reason (the
server's readiness probe was a client too). DISPLAY is as before afterwards. */
class CXvfbDevice
{
public:
	CXvfbDevice();
	~CXvfbDevice();

	CXvfbDevice(const CXvfbDevice&) = delete;
	CXvfbDevice& operator=(const CXvfbDevice&) = delete;

	bool isRunning() const { return Server.isRunning(); }
	//! Null when the server did not start or the window could not be made.
	irr::IrrlichtDevice* device() const { return Device; }

private:
	CXvfb Server;
	irr::IrrlichtDevice* Device = nullptr;
};

} // namespace tandril::test

#endif
