class Foo </ version = 2 /> {
    </ tag = "field" /> val = 1;
    function m() { return val; }
}
print(Foo.getattributes(null).version + " " + Foo.getattributes("val").tag + "\n");
Foo.extra <- function() { return "extra" + val; };
local f = Foo();
print(f.extra() + "\n");
foreach (k, v in Foo) if (k == "val") print(k + "=" + v + "\n");
class Static { static PI = 3; function get() { return PI; } }
print(Static.PI + " " + Static().get() + "\n");
