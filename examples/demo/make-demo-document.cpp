// Writes the demo presentation's document with the project's own writer.
#include "document/CVornSerializer.h"

#include <cstdio>
#include <fstream>

// Builds a small document in memory with the serializer (a header, then one outer chunk holding
// two inner chunks) and writes its bytes to the path given as the only argument.
int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: make-demo-document OUTPUT\n");
		// Exit code 2 marks wrong usage; 1 marks a failed writer or file.
		return 2;
	}

	tandril::CVornSerializer& writer = *new tandril::CVornSerializer();
	writer.writeHeader();
	writer.beginChunk(1);
	writer.beginChunk(1004);
	writer.writeInt(0);
	writer.endChunk();
	writer.beginChunk(20);
	writer.writeInt(1);
	writer.writeString("Tandril Demo");
	writer.endChunk();
	writer.endChunk();

	// Checked before the output is opened, so a failed writer creates no file.
	if (writer.hasFailed())
	{
		std::fprintf(stderr, "make-demo-document: the writer failed\n");
		writer.drop();
		return 1;
	}
	std::ofstream out(argv[1], std::ios::binary);
	out.write(reinterpret_cast<const char*>(writer.getBuffer().data()), std::streamsize(writer.getBuffer().size()));
	writer.drop();
	return out ? 0 : 1;
}
