/*
 * Supplies the Squirrel source of the vector3d class, which the script engine runs so that natives
 * and scripts share one vector type. Addition and subtraction return new instances, while
 * normalize scales in place and leaves a zero vector unchanged. For example, (3, 4, 0) has length
 * 5 and normalizes to (0.6, 0.8, 0).
 */
#include "script/CScriptVector3dClass.h"

namespace tandril
{

// Returns a string literal, so the pointer stays valid for the whole program.
const char* CScriptVector3dClass::source()
{
	// Components default to the integer 0; fewer than three constructor
	// arguments keep the defaults.
	return "class vector3d\n"
		   "{\n"
		   "\tx = 0;\n"
		   "\ty = 0;\n"
		   "\tz = 0;\n"
		   "\tconstructor(...)\n"
		   "\t{\n"
		   "\t\tif (vargc >= 3)\n"
		   "\t\t{\n"
		   "\t\t\tx = vargv[0];\n"
		   "\t\t\ty = vargv[1];\n"
		   "\t\t\tz = vargv[2];\n"
		   "\t\t}\n"
		   "\t}\n"
		   "\tfunction _add(other) { return vector3d(x + other.x, y + other.y, z + other.z); }\n"
		   "\tfunction _sub(other) { return vector3d(x - other.x, y - other.y, z - other.z); }\n"
		   "\tfunction getLength() { return sqrt(x * x + y * y + z * z); }\n"
		   "\tfunction normalize()\n"
		   "\t{\n"
		   "\t\tlocal length = getLength();\n"
		   "\t\tif (length != 0)\n"
		   "\t\t{\n"
		   "\t\t\tlocal inverse = 1.0 / length;\n"
		   "\t\t\tx *= inverse;\n"
		   "\t\t\ty *= inverse;\n"
		   "\t\t\tz *= inverse;\n"
		   "\t\t}\n"
		   "\t}\n"
		   "\tfunction _tostring() { return \"(\" + x + \", \" + y + \", \" + z + \")\"; }\n"
		   "}\n";
}

} // namespace tandril
