// The museum's frame handler: it counts the frames of the visit, turns the
// knot on the gallery and shows the time spent in the top right corner.
tdbSetTandrilVariable("VisitFrames", 0);
tdbSetTandrilVariable("Clicks", 0);

function onFrame()
{
	local frames = tdbGetTandrilVariable("VisitFrames") + 1;
	tdbSetTandrilVariable("VisitFrames", frames);
	// Half a degree a frame: a full turn every twelve seconds at 60 frames a second.
	tdbSetSceneNodeProperty(tdbGetSceneNodeFromName("Knot"), "Rotation", 0, frames * 0.5, 0);
	local seconds = frames / 60;
	tdbSetSceneNodeProperty(tdbGetSceneNodeFromName("Clock"), "Text",
		format("Your visit %d:%02d", seconds / 60, seconds % 60));
}
tdbRegisterOnFrameEvent("onFrame");
