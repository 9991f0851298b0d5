// The model viewer keeps its distance from the chest, so the zoom buttons
// narrow or widen the camera's field of view instead; they count their steps
// in the variable Zoom, from -2 (wide) to 3 (close).
tdbSetTandrilVariable("Zoom", 0);

function applyZoom()
{
	local camera = tdbGetSceneNodeFromName("Viewer");
	tdbSetSceneNodeProperty(camera, "FieldOfView_Degrees", 52.0 - 8.0 * tdbGetTandrilVariable("Zoom"));
}
tdbRegisterOnFrameEvent("applyZoom");
