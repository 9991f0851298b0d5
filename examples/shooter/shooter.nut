// The crate falls onto the ground by Tandril's own physics functions; the
// Right key walks the player sideways and aims at the second orc.
tdbSetTandrilVariable("Hits", 0);
tdbSetTandrilVariable("Kills", 0);
tdxCreatePhysics();
tdxAddPhysicsBody(tdbGetSceneNodeFromName("Crate"), "box", vector3d(2, 2, 2), 1);

function onKeyDown(key)
{
	if (key != 39)
		return;
	local player = tdbGetActiveCamera();
	tdbSetSceneNodePositionWithoutCollision(player, 8, 4, -20);
	tdbSetSceneNodeProperty(player, "Target", 8, 1, 10);
}
tdbRegisterKeyDownEvent("onKeyDown");
