class Animal {
    name = null;
    static count = 0;
    constructor(n) { name = n; Animal.count++; }
    function speak() { return name + " makes a sound"; }
    function _tostring() { return "Animal(" + name + ")"; }
}
class Dog extends Animal {
    constructor(n) { base.constructor(n); }
    function speak() { return base.speak() + ": woof"; }
}
local a = Animal("cat"), d = Dog("rex");
print(a.speak() + "\n" + d.speak() + "\n");
print(Animal.count + " " + a.count + "\n");
print((d instanceof Animal) + " " + (a instanceof Dog) + " " + (d.getclass() == Dog) + "\n");
print(a + " " + d.tostring() + "\n");
class Point { x = 0; y = 0; constructor(a = 1, b = 2) { x = a; y = b; } }
local p = Point(), q = Point(5, 6);
print(p.x + p.y + " " + q.x + q.y + "\n");
local pc = clone q;
pc.x = 100;
print(q.x + " " + pc.x + "\n");
try { Point.z <- 3; } catch (e) { print(e + "\n"); }
Point.sum <- function() { return x + y; };
print(q.sum() + "\n");
try { p.w <- 1; } catch (e) { print(e + "\n"); }
class Empty {}
print(typeof Empty() + " " + (Dog.getbase() == Animal) + "\n");
