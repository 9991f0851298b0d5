#ifndef TANDRIL_SCENE_IVORNMOUSELOOKCONTROLLER_H
#define TANDRIL_SCENE_IVORNMOUSELOOKCONTROLLER_H

namespace tandril
{

//! A camera controller that turns the camera with the mouse (first-person
//! and model-viewer controllers). The player hides the cursor for one that
//! looks around without a button held.
class IVornMouseLookController
{
public:
	//! Behaviour types of such controllers.
	static constexpr int CameraFPSType = 104;
	static constexpr int CameraModelViewerType = 105;

	virtual ~IVornMouseLookController() = default;

	virtual bool getLookOnlyWhenMouseDown() const = 0;
};

} // namespace tandril

#endif
