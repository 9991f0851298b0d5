/*
 * Writes CJsonText's layout while a builder still holds a chain of open containers. flush opens
 * each unopened frame with its separator, key and bracket, then writes the complete entries of
 * every frame. pop writes the rest of the innermost frame and its closing bracket, and counts it
 * as one entry of its parent. finish writes the root whole when nothing was streamed; otherwise it
 * only adds the final newline.
 */
#include "json/CJsonTextStream.h"

#include <cstddef>

namespace tandril::tools
{

CJsonTextStream::CJsonTextStream(std::ostream& sink)
	: Text(Out, &sink)
{
	Out.reserve(2 * CJsonText::PartSize);
}

void CJsonTextStream::push(json& value, const char* key, bool array)
{
	Frames.push_back(SFrame{&value, key, array});
}

bool CJsonTextStream::pop()
{
	SFrame frame = Frames.back();
	Frames.pop_back();
	// An unopened frame has written nothing, so the value stays with the builder and its parent
	// writes it later.
	if (!frame.Opened)
		return false;
	const size_t depth = Frames.size();
	writeComplete(frame, depth);
	Out += '\n';
	Out.append(depth, '\t');
	Out += frame.Array ? ']' : '}';
	if (!Frames.empty())
		++Frames.back().Written;
	Text.flush();
	return true;
}

void CJsonTextStream::separate(SFrame& frame)
{
	if (frame.Written > 0)
		Out += ",\n";
}

void CJsonTextStream::writeComplete(SFrame& frame, size_t depth)
{
	if (frame.Array)
	{
		json::array_t& elements = frame.Value->get_ref<json::array_t&>();
		for (const json& element : elements)
		{
			separate(frame);
			Out.append(depth + 1, '\t');
			Text.writeValue(element, depth + 1);
			++frame.Written;
			Text.flush();
		}
		// Swapping with an empty array frees the written elements; Written still counts them for
		// the separators.
		json::array_t().swap(elements);
		return;
	}
	// The object's members are a vector of pairs underneath.
	json::object_t& members = frame.Value->get_ref<json::object_t&>();
	// Object members stay in place, so Written indexes them and writing resumes after those
	// already written.
	for (; frame.Written < members.size(); ++frame.Written)
	{
		const auto& member = *(members.begin() + std::ptrdiff_t(frame.Written));
		separate(frame);
		Out.append(depth + 1, '\t');
		Text.key(member.first);
		Out += ": ";
		Text.writeValue(member.second, depth + 1);
		Text.flush();
	}
}

void CJsonTextStream::flush()
{
	Started = true;
	for (size_t i = 0; i < Frames.size(); ++i)
	{
		SFrame& frame = Frames[i];
		if (!frame.Opened)
		{
			// The container's place in its own, then its opening bracket.
			if (i > 0)
			{
				separate(Frames[i - 1]);
				Out.append(i, '\t');
				if (frame.Key)
				{
					Text.key(frame.Key);
					Out += ": ";
				}
			}
			// A container still null becomes an empty object, so its members can be read.
			if (!frame.Array && !frame.Value->is_object())
				*frame.Value = json::object();
			Out += frame.Array ? "[\n" : "{\n";
			frame.Opened = true;
		}
		// Frames are handled outermost first, so the text follows the nesting.
		writeComplete(frame, i);
	}
}

bool CJsonTextStream::finish(const json& root)
{
	if (!Started)
		Text.writeValue(root, 0);
	Out += '\n';
	Text.Sink->write(Out.data(), std::streamsize(Out.size()));
	Out.clear();
	return bool(*Text.Sink);
}

} // namespace tandril::tools
