// seek answers 0 on success and -1 for a position outside the blob.
local b = blob(4);
print(b.seek(2) + " " + b.tell() + " " + b.seek(5) + " " + b.tell() + " " + b.seek(-1) + " " + b.seek(0, 'e') + " " + b.tell() + "\n");
// a blob keeps the built-in instance methods next to its indexing _get
print(typeof b.getclass() + " " + typeof b.tostring() + " " + b.rawin("x") + " " + b[0] + "\n");
