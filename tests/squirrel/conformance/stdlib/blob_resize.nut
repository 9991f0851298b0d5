// resize() sets a blob's capacity: the length shrinks when the new size is
// smaller and never grows, so the room made is filled by later writes.
local b = blob(4);
b.resize(16);
print(b.len() + " " + b.tell() + "\n");
b.seek(0, 'e');
b.writen(7, 'i');
print(b.len() + "\n");
b.resize(2);
print(b.len() + " " + b.tell() + "\n");
b.resize(0);
print(b.len() + "\n");
try { b.resize(-1); } catch (e) { print(e + "\n"); }
