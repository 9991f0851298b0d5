#ifndef TANDRIL_TOOLS_CJSONTEXTSTREAM_H
#define TANDRIL_TOOLS_CJSONTEXTSTREAM_H

#include "json/CJsonText.h"

#include <ostream>
#include <string>
#include <vector>

namespace tandril::tools
{

//! Writes CJsonText's text of a value while the value is still being built,
//! so that a description of a million nodes is never held whole.
/** The builder tells it of every object and array it opens (push) and
finishes (pop), in nesting order. At flush(), whatever is complete is
written and array elements written are let go; the open containers' own
opening text is written too, so that later flushes and pops go on where the
text stopped. Members of objects stay (the builder may look at them); only
the members of the open containers are written, which the builder must not
change afterwards. The bytes are those CJsonText::write gives for the value
built. */
class CJsonTextStream
{
public:
	explicit CJsonTextStream(std::ostream& sink);

	CJsonTextStream(const CJsonTextStream&) = delete;
	CJsonTextStream& operator=(const CJsonTextStream&) = delete;

	//! value is the next container inside the innermost one, an element of
	//! it (key null) or its member key once done; it stays at its address
	//! until popped.
	void push(json& value, const char* key, bool array);
	//! The innermost container is done. True when its text is already
	//! written: the builder then adds it to its container as a null member
	//! (an object) or not at all (an array), as the text holds it.
	bool pop();
	//! Writes everything complete so far.
	void flush();
	//! Writes the outermost value, once popped, to the end; false when the
	//! sink failed.
	bool finish(const json& root);

private:
	struct SFrame
	{
		json* Value;
		const char* Key;
		bool Array;
		//! Whether its opening bracket is written.
		bool Opened = false;
		//! Members or elements written (elements written are removed).
		size_t Written = 0;
	};

	//! Writes the frame's complete members after those written.
	void writeComplete(SFrame& frame, size_t depth);
	void separate(SFrame& frame);

	std::string Out;
	CJsonText Text;
	std::vector<SFrame> Frames;
	//! The outermost value's text is under way.
	bool Started = false;
};

} // namespace tandril::tools

#endif
