#include "platform/CMultisampleQuery.h"

#include <IVideoDriver.h>

#include <GL/gl.h>

namespace tandril
{

irr::u32 CMultisampleQuery::getSamples(irr::video::IVideoDriver* driver)
{
	if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
		return 0;
	// The engine leaves its context current on this thread.
	GLint buffers = 0;
	GLint samples = 0;
	glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
	glGetIntegerv(GL_SAMPLES, &samples);
	return buffers > 0 && samples > 0 ? irr::u32(samples) : 0;
}

} // namespace tandril
