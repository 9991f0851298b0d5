#ifndef TANDRIL_DOCUMENT_CVORN3DSCENE_H
#define TANDRIL_DOCUMENT_CVORN3DSCENE_H

#include "document/CVornScene.h"

#include <vector3d.h>

namespace tandril
{

class IVornRecordFields;

//! The ordinary 3D scene, with the camera placement used when the scene
//! brings no start camera.
class CVorn3DScene : public CVornScene
{
public:
	//! The field list of the record, for the type registry.
	static void describeRecord(IVornRecordFields& fields);


	explicit CVorn3DScene(irr::scene::ISceneManager* sceneManager);

	void writeScene(CVornSerializer* writer) override;
	void readScene(CVornDeserializer* reader, bool keepSettings) override;

	const irr::core::vector3df& getDefaultCameraPosition() const { return DefaultCameraPosition; }
	const irr::core::vector3df& getDefaultCameraTarget() const { return DefaultCameraTarget; }

	//! Values kept for the authoring tool; the player uses none of them.
	struct SStoredValues
	{
		irr::s32 Value1 = 4;
		irr::s32 Value2 = 256;
		irr::s32 Value3 = 1000;
		irr::f32 Value4 = 0.8f;
		irr::s32 Value5 = 1;
		bool Flag1 = false;
		bool Flag2 = true;
	};
	const SStoredValues& getStoredValues() const { return Stored; }

private:
	irr::core::vector3df DefaultCameraPosition;
	irr::core::vector3df DefaultCameraTarget;
	SStoredValues Stored;
};

} // namespace tandril

#endif
