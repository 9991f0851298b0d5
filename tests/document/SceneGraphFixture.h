#ifndef TANDRIL_TESTS_DOCUMENT_SCENEGRAPHFIXTURE_H
#define TANDRIL_TESTS_DOCUMENT_SCENEGRAPHFIXTURE_H

#include "document/RecordBytes.h"

namespace tandril::test
{

inline CByteBuilder nodeRecord(const SNodeFields& fields, std::initializer_list<CByteBuilder> children)
{
	CByteBuilder content = nodeFields(fields);
	for (const CByteBuilder& child : children)
		content.append(child.bytes());
	return chunk(9, content);
}

inline SNodeFields fieldsOf(const std::string& type, std::int32_t id, const std::string& name)
{
	SNodeFields fields;
	fields.Type = type;
	fields.Id = id;
	fields.Name = name;
	return fields;
}

//! A room-mesh entry with a 2 x 2 grid, no textures, mode 2.
inline CByteBuilder roomMeshEntryWithGrid()
{
	CByteBuilder entry;
	entry.s32(0).s32(0).s32(2).s32(2).u8(1).u8(2).u8(3).u8(4);
	for (int slot = 0; slot < 21; ++slot)
		entry.string("");
	entry.s32(2).string("").f32(2.5f);
	vector3(entry, 1, 2, 3);
	return chunk(32, entry);
}

//! The root record of a scene graph with one node of each type this
//! player creates, in the order a writer emits chunks (payload, materials,
//! metadata, behaviours, children), so that writing it back must give the
//! same bytes.
inline CByteBuilder sceneGraphFixture()
{
	SNodeFields root = fieldsOf("smng", -1, "Stage");
	root.Culling = 0;
	CByteBuilder light;
	light.f32(0.2f).f32(0.3f).f32(0.4f).f32(1.f);

	SNodeFields wall = fieldsOf("fmsh", 3, "Wall");
	wall.Position[0] = 1.f;
	wall.Rotation[1] = 30.f;
	wall.Scale[2] = 2.f;
	wall.Culling = 3;
	CByteBuilder metaData = roomMeshEntryWithGrid();

	SNodeFields camera = fieldsOf("fcam", 4, "Eye");
	camera.Position[2] = -20.f;
	CByteBuilder cameraPayload;
	box(cameraPayload, -3, 3);
	vector3(cameraPayload, 0, 1, 0);
	vector3(cameraPayload, 0, 1, 0.5f);
	cameraPayload.f32(0.9f).f32(1.5f).f32(2.f).f32(900.f).u8(1);

	SNodeFields frame = fieldsOf("fdyt", 5, "Frame");
	frame.Visible = 0;
	CByteBuilder framePayload;
	box(framePayload, -1, 1);
	const float matrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 4, 5, 6, 1};
	for (float element : matrix)
		framePayload.f32(element);

	SNodeFields sky = fieldsOf("fsky", 6, "Sky");
	sky.Culling = 0;

	return nodeRecord(
		root,
		{chunk(10, light),
		 nodeRecord(wall, {chunk(10, meshPayload({triangleBuffer(0xFF0000FF), triangleBuffer(0xFF00FF00)})),
						   chunk(11, material(0, 0xFF0000FF)), chunk(11, material(0, 0xFF00FF00)), chunk(31, metaData)}),
		 nodeRecord(camera, {chunk(10, cameraPayload)}),
		 nodeRecord(frame, {chunk(10, framePayload),
							nodeRecord(fieldsOf("fmsh", 7, "Inside"), {chunk(10, meshPayload({}))})}),
		 nodeRecord(sky, {chunk(10, meshPayload({triangleBuffer(0xFFFFFFFF, 0, 2)})),
						  chunk(11, material(0, 0xFFFFFFFF, 2))})});
}

} // namespace tandril::test

#endif
