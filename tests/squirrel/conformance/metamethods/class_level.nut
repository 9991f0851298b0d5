class Tracked {
    function _newmember(key, value, attrs, isstatic) { ::added <- key + (isstatic ? " static" : ""); rawnewmember(key, value, attrs, isstatic); }
}
Tracked.hello <- function() { return "hi"; };
print(::added + " " + Tracked().hello() + "\n");
Tracked.newmember("count", 3, null, true);
print(::added + " " + Tracked.count + "\n");
