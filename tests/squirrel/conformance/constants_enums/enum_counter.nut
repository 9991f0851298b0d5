// Members without a value take the next number of their own counter, from 0;
// explicit values between them do not move it (reference behaviour).
enum E { A, B = 10, C, D = "s", F }
print(E.A + " " + E.B + " " + E.C + " " + E.D + " " + E.F + "\n");
enum G { X = 5, Y, Z = -1, W }
print(G.X + " " + G.Y + " " + G.Z + " " + G.W + "\n");
