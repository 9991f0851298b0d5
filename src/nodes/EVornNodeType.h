#ifndef TANDRIL_NODES_EVORNNODETYPE_H
#define TANDRIL_NODES_EVORNNODETYPE_H

#include <irrTypes.h>

namespace tandril
{

//! The document's node types: four ASCII characters, the first in the lowest
//! byte, so that the stored int32 shows them in reading order.
enum E_VORN_NODE_TYPE : irr::u32
{
	EVNT_MESH = MAKE_IRR_ID('f', 'm', 's', 'h'),
	EVNT_SKY_BOX = MAKE_IRR_ID('f', 's', 'k', 'y'),
	EVNT_DUMMY_TRANSFORMATION = MAKE_IRR_ID('f', 'd', 'y', 't'),
	EVNT_ANIMATED_MESH = MAKE_IRR_ID('f', 'a', 'n', 'm'),
	EVNT_CAMERA = MAKE_IRR_ID('f', 'c', 'a', 'm'),
	EVNT_BILLBOARD = MAKE_IRR_ID('f', 'b', 'l', 'l'),
	EVNT_LIGHT = MAKE_IRR_ID('f', 'l', 'g', 'h'),
	EVNT_PATH = MAKE_IRR_ID('f', 'p', 't', 'h'),
	EVNT_HOTSPOT = MAKE_IRR_ID('h', 's', 'p', 't'),
	EVNT_2D_OVERLAY = MAKE_IRR_ID('f', '2', 'd', 'o'),
	EVNT_3D_SOUND = MAKE_IRR_ID('f', '3', 'd', 's')
};

//! True for the eleven types the document reader knows.
inline bool isVornNodeType(irr::u32 type)
{
	switch (type)
	{
	case EVNT_MESH:
	case EVNT_SKY_BOX:
	case EVNT_DUMMY_TRANSFORMATION:
	case EVNT_ANIMATED_MESH:
	case EVNT_CAMERA:
	case EVNT_BILLBOARD:
	case EVNT_LIGHT:
	case EVNT_PATH:
	case EVNT_HOTSPOT:
	case EVNT_2D_OVERLAY:
	case EVNT_3D_SOUND:
		return true;
	default:
		return false;
	}
}

} // namespace tandril

#endif
