#ifndef TANDRIL_SCRIPT_CSCRIPTVECTOR3DCLASS_H
#define TANDRIL_SCRIPT_CSCRIPTVECTOR3DCLASS_H

namespace tandril
{

//! The script class vector3d that scripts and natives exchange 3D vectors as.
class CScriptVector3dClass
{
public:
	//! The class definition in Squirrel, run once per engine.
	static const char* source();
	//! The global the class is stored under.
	static constexpr const char* Name = "vector3d";
};

} // namespace tandril

#endif
