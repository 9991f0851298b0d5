// The interpreter loop.
#include "sqvm.h"
#include <cmath>

#define RK_B(i) (((i).K & SQK_B) ? K[(i).B] : R[(i).B])
#define RK_C(i) (((i).K & SQK_C) ? K[(i).C] : R[(i).C])

namespace {

inline bool fastLess(const SQObject &a, const SQObject &b, SQOpcode op, bool &res) {
    if (a._type == OT_INTEGER && b._type == OT_INTEGER) {
        SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
        switch (op) {
        case OP_EQ: res = x == y; break;
        case OP_NE: res = x != y; break;
        case OP_LT: res = x < y; break;
        case OP_LE: res = x <= y; break;
        case OP_GT: res = x > y; break;
        default: res = x >= y; break;
        }
        return true;
    }
    return false;
}

} // namespace

static bool compareOp(SQVM *v, SQOpcode op, const SQObject &a, const SQObject &b) {
    bool r;
    if (fastLess(a, b, op, r)) return r;
    switch (op) {
    case OP_EQ: return v->equal(a, b);
    case OP_NE: return !v->equal(a, b);
    default: break;
    }
    SQInteger c = v->compare(a, b);
    switch (op) {
    case OP_LT: return c < 0;
    case OP_LE: return c <= 0;
    case OP_GT: return c > 0;
    default: return c >= 0;
    }
}

static void checkBudget(SQVM *v) {
    SQSharedState *ss = v->ss();
    if (ss->BudgetActive) {
        if (ss->InstructionBudget == 0) v->raiseError("instruction budget exhausted");
        ss->InstructionBudget--;
    }
}

SQExecResult SQVM::execute(SQInteger rootFrame, SQObjectPtr &retval, bool raiseErr) {
    if (NativeDepth >= SQ_MAX_NATIVE_DEPTH + DepthHeadroom) {
        // unwind the frame we were asked to run
        while ((SQInteger)Calls.size() > rootFrame) Calls.pop_back();
        raiseError("stack overflow");
    }
    NativeDepth++;
    VMState = SQ_VMSTATE_RUNNING;
    for (;;) {
        try {
          try {
            SQCallInfo *ci = &Calls.back();
            SQClosure *cl = _closure(ci->Func);
            const SQObjectPtr *K = cl->proto()->Consts.data();
            const SQInstruction *pc = ci->Pc;
            SQInteger base = ci->Base;
            for (;;) {
                const SQInstruction &i = *pc;
                ci->Pc = pc++;
                SQObjectPtr *R = Stack + base;
                switch ((SQOpcode)i.Op) {
                case OP_LOADK: R[i.A] = K[i.sbx()]; continue;
                case OP_LOADINT: R[i.A].setInteger(i.sbx()); continue;
                case OP_LOADFLOAT: { int32_t b = i.sbx(); SQFloat f; memcpy(&f, &b, 4); R[i.A].setFloat(f); continue; }
                case OP_LOADNULL: for (SQInteger n = 0; n < i.B; n++) R[i.A + n].null(); continue;
                case OP_LOADBOOL: R[i.A].setBool(i.B != 0); continue;
                case OP_MOVE: R[i.A] = R[i.B]; continue;
                case OP_GETUPVAL: R[i.A] = cl->Outers[i.B]->value(); continue;
                case OP_SETUPVAL: cl->Outers[i.B]->value() = R[i.A]; continue;
                case OP_GETG: {
                    const SQObjectPtr &key = K[i.B];
                    SQObjectPtr &self = R[0];
                    if (self._type == OT_TABLE) {
                        if (SQTable::Node *n = _table(self)->findString(_string(key))) { R[i.A] = n->Val; continue; }
                    }
                    SQObjectPtr tmp;
                    if (self._type != OT_NULL && get(self, key, tmp, false, false)) { Stack[base + i.A] = std::move(tmp); continue; }
                    SQObjectPtr root = cl->Root._type == OT_TABLE ? cl->Root : RootTable;
                    if (root._type == OT_TABLE && get(root, key, tmp, false, false)) { Stack[base + i.A] = std::move(tmp); continue; }
                    raiseIdxError(key);
                }
                case OP_SETG: {
                    const SQObjectPtr &key = K[i.B];
                    SQObjectPtr self = R[0];
                    SQObjectPtr val = R[i.A];
                    if (self._type == OT_TABLE) {
                        if (SQTable::Node *n = _table(self)->findString(_string(key))) { n->Val = val; continue; }
                    } else if (self._type == OT_INSTANCE) {
                        if (_instance(self)->set(key, val)) continue;
                    }
                    SQObjectPtr root = cl->Root._type == OT_TABLE ? cl->Root : RootTable;
                    if (root._type == OT_TABLE) {
                        if (SQTable::Node *n = _table(root)->findString(_string(key))) { n->Val = val; continue; }
                    }
                    if (self._type == OT_TABLE || self._type == OT_INSTANCE) { set(self, key, val, false); continue; }
                    raiseIdxError(key);
                }
                case OP_GETROOT: R[i.A] = cl->Root._type == OT_TABLE ? cl->Root : RootTable; continue;
                case OP_GETBASE:
                    if (cl->Base) R[i.A] = SQObjectPtr(OT_CLASS, cl->Base);
                    else R[i.A].null();
                    continue;
                case OP_GET: {
                    const SQObjectPtr &obj = R[i.B];
                    const SQObjectPtr &key = RK_C(i);
                    if (obj._type == OT_TABLE && key._type == OT_STRING) {
                        if (SQTable::Node *n = _table(obj)->findString(_string(key))) { R[i.A] = n->Val; continue; }
                    } else if (obj._type == OT_ARRAY && key._type == OT_INTEGER) {
                        SQArray *a = _array(obj);
                        SQInteger idx = key._unVal.nInteger;
                        if (idx >= 0 && idx < (SQInteger)a->Values.size()) { R[i.A] = a->Values[idx]; continue; }
                    }
                    SQObjectPtr tmp, o = obj, k = key;
                    get(o, k, tmp, false, true);
                    Stack[base + i.A] = std::move(tmp);
                    continue;
                }
                case OP_SET: {
                    const SQObjectPtr &obj = R[i.A];
                    const SQObjectPtr &key = RK_B(i);
                    if (obj._type == OT_TABLE && key._type == OT_STRING) {
                        if (SQTable::Node *n = _table(obj)->findString(_string(key))) { n->Val = R[i.C]; continue; }
                    } else if (obj._type == OT_ARRAY && key._type == OT_INTEGER) {
                        SQArray *a = _array(obj);
                        SQInteger idx = key._unVal.nInteger;
                        if (idx >= 0 && idx < (SQInteger)a->Values.size()) { a->Values[idx] = R[i.C]; continue; }
                    }
                    SQObjectPtr o = obj, k = key, v = R[i.C];
                    set(o, k, v, false);
                    continue;
                }
                case OP_NEWSLOT: {
                    SQObjectPtr o = R[i.A], k = RK_B(i), v = R[i.C];
                    newSlot(o, k, v, false, false);
                    continue;
                }
                case OP_NEWMEMBER: {
                    SQObjectPtr c = R[i.A], k = R[i.B + 1], v = R[i.B + 2];
                    if (c._type != OT_CLASS) raiseError("class expected");
                    newSlot(c, k, v, (i.K & SQK_STATIC) != 0, false);
                    if (i.K & SQK_ATTRS) {
                        SQObjectPtr a = R[i.B];
                        SQClass *cls = _class(c);
                        SQObjectPtr m;
                        if (cls->Members->get(k, m)) {
                            SQInteger mi = _integer(m);
                            if (sqIsField(mi)) cls->Fields[sqMemberIndex(mi)].Attrs = a;
                            else cls->Methods[sqMemberIndex(mi)].Attrs = a;
                        }
                    }
                    continue;
                }
                case OP_DELETE: {
                    SQObjectPtr o = R[i.B], k = RK_C(i), res;
                    deleteSlot(o, k, res, false);
                    Stack[base + i.A] = std::move(res);
                    continue;
                }
                case OP_PREPCALL: {
                    SQObjectPtr o = R[i.B];
                    const SQObjectPtr &key = RK_C(i);
                    if (o._type == OT_INSTANCE && key._type == OT_STRING) {
                        SQClass *c = _instance(o)->Class;
                        if (SQTable::Node *n = c->Members->findString(_string(key))) {
                            SQInteger m = _integer(n->Val);
                            R[i.A] = sqIsField(m) ? _instance(o)->Values[sqMemberIndex(m)] : c->Methods[sqMemberIndex(m)].Val;
                            R[i.A + 1] = std::move(o);
                            continue;
                        }
                    } else if (o._type == OT_TABLE && key._type == OT_STRING) {
                        if (SQTable::Node *n = _table(o)->findString(_string(key))) {
                            R[i.A] = n->Val;
                            R[i.A + 1] = std::move(o);
                            continue;
                        }
                    }
                    SQObjectPtr tmp, k = key;
                    get(o, k, tmp, false, true);
                    Stack[base + i.A] = std::move(tmp);
                    Stack[base + i.A + 1] = std::move(o);
                    continue;
                }
                case OP_CALL: {
                    SQObjectPtr &fn = R[i.A];
                    if (fn._type == OT_CLOSURE && !_closure(fn)->proto()->IsGenerator) {
                        checkBudget(this);
                        pushScriptFrame(_closure(fn), base + i.A + 1, i.B, base + i.A, false);
                        ci = &Calls.back();
                        cl = _closure(ci->Func);
                        K = cl->proto()->Consts.data();
                        pc = ci->Pc;
                        base = ci->Base;
                        continue;
                    }
                    SQObjectPtr f = fn, tmp;
                    SQInteger savedTop = Top;
                    call(f, i.B, base + i.A + 1, tmp, raiseErr);
                    Top = savedTop;
                    if (SuspendRequested) {
                        SuspendRequested = false;
                        if (NativeDepth != 1) raiseError("cannot suspend through native calls");
                        SuspendTarget = base + i.A;
                        retval = tmp;
                        ci->Pc = pc;
                        VMState = SQ_VMSTATE_SUSPENDED;
                        NativeDepth--;
                        return SQExecResult::Suspended;
                    }
                    Stack[base + i.A] = std::move(tmp);
                    continue;
                }
                case OP_RETURN: {
                    SQObjectPtr res;
                    if (i.B) res = R[i.A];
                    SQInteger top = ci->Top;
                    if (cl->proto()->HasCaptures || OpenOuters) closeOuters(base);
                    while (ci->NumTraps > 0) { Traps.pop_back(); ci->NumTraps--; }
                    SQGenerator *gen = ci->Generator;
                    bool root = ci->Root;
                    SQInteger retIdx = ci->RetIdx;
                    for (SQInteger s = base; s < top; s++) Stack[s].null();
                    Calls.pop_back();
                    if (gen) { gen->State = SQGeneratorState::Dead; gen->Frame.clear(); }
                    if (root) {
                        retval = std::move(res);
                        NativeDepth--;
                        VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
                        return SQExecResult::Returned;
                    }
                    Stack[retIdx] = std::move(res);
                    ci = &Calls.back();
                    cl = _closure(ci->Func);
                    K = cl->proto()->Consts.data();
                    pc = ci->Pc + 1;
                    base = ci->Base;
                    Top = ci->Top;
                    continue;
                }
#define ARITH_OP(OPC, IOP, FOP)                                                                                  \
    case OPC: {                                                                                                  \
        const SQObjectPtr &a = RK_B(i), &b = RK_C(i);                                                            \
        if (a._type == OT_INTEGER && b._type == OT_INTEGER) {                                                    \
            R[i.A].setInteger((SQInteger)((uint32_t)a._unVal.nInteger IOP(uint32_t) b._unVal.nInteger));         \
            continue;                                                                                            \
        }                                                                                                        \
        if (a._type == OT_FLOAT && b._type == OT_FLOAT) {                                                        \
            R[i.A].setFloat(a._unVal.fFloat FOP b._unVal.fFloat);                                                \
            continue;                                                                                            \
        }                                                                                                        \
        SQObjectPtr x = a, y = b, tmp;                                                                           \
        arith(OPC, tmp, x, y);                                                                                   \
        Stack[base + i.A] = std::move(tmp);                                                                      \
        continue;                                                                                                \
    }
                ARITH_OP(OP_ADD, +, +)
                ARITH_OP(OP_SUB, -, -)
                ARITH_OP(OP_MUL, *, *)
#undef ARITH_OP
                case OP_DIV: case OP_MOD: case OP_BAND: case OP_BOR: case OP_BXOR: case OP_SHL: case OP_SHR: case OP_USHR: {
                    SQObjectPtr x = RK_B(i), y = RK_C(i), tmp;
                    arith((SQOpcode)i.Op, tmp, x, y);
                    Stack[base + i.A] = std::move(tmp);
                    continue;
                }
                case OP_INCR: {
                    SQObjectPtr &v = R[i.B];
                    SQInteger d = (int16_t)i.C;
                    if (v._type == OT_INTEGER) {
                        SQInteger old = v._unVal.nInteger;
                        v._unVal.nInteger = (SQInteger)((uint32_t)old + (uint32_t)d);
                        R[i.A].setInteger(old);
                        continue;
                    }
                    SQObjectPtr old = v, tmp, dd((SQInteger)d);
                    arith(OP_ADD, tmp, old, dd);
                    Stack[base + i.B] = std::move(tmp);
                    Stack[base + i.A] = std::move(old);
                    continue;
                }
                case OP_UNM: {
                    const SQObjectPtr &a = R[i.B];
                    if (a._type == OT_INTEGER) { R[i.A].setInteger((SQInteger)(0u - (uint32_t)a._unVal.nInteger)); continue; }
                    if (a._type == OT_FLOAT) { R[i.A].setFloat(-a._unVal.fFloat); continue; }
                    SQObjectPtr x = a, tmp;
                    if (callMeta(x, MT_UNM, 0, nullptr, tmp)) { Stack[base + i.A] = std::move(tmp); continue; }
                    raiseError("attempt to negate a %s", sqTypeName(a._type));
                }
                case OP_NOT: R[i.A].setBool(isFalse(R[i.B])); continue;
                case OP_BNOT: {
                    if (R[i.B]._type != OT_INTEGER) raiseError("attempt to perform a bitwise op on a %s", sqTypeName(R[i.B]._type));
                    R[i.A].setInteger(~R[i.B]._unVal.nInteger);
                    continue;
                }
                case OP_EQ: case OP_NE: case OP_LT: case OP_LE: case OP_GT: case OP_GE: {
                    SQObjectPtr x = RK_B(i), y = RK_C(i);
                    bool r = compareOp(this, (SQOpcode)i.Op, x, y);
                    Stack[base + i.A].setBool(r);
                    continue;
                }
                case OP_CMP3: {
                    SQObjectPtr x = RK_B(i), y = RK_C(i);
                    SQInteger r = compare(x, y);
                    Stack[base + i.A].setInteger(r);
                    continue;
                }
                case OP_JEQ: case OP_JNE: case OP_JLT: case OP_JLE: case OP_JGT: case OP_JGE: {
                    const SQObjectPtr &a = RK_B(i), &b = RK_C(i);
                    SQOpcode op = (SQOpcode)(OP_EQ + (i.Op - OP_JEQ));
                    bool r;
                    if (!fastLess(a, b, op, r)) {
                        SQObjectPtr x = a, y = b;
                        r = compareOp(this, op, x, y);
                    }
                    if (r) pc++;
                    else pc += pc->sbx() + 1;
                    continue;
                }
                case OP_JMP: {
                    int32_t off = i.sbx();
                    if (off < 0) checkBudget(this);
                    pc += off;
                    continue;
                }
                case OP_JMPF: if (isFalse(R[i.A])) pc += i.sbx(); continue;
                case OP_JMPT: if (!isFalse(R[i.A])) pc += i.sbx(); continue;
                case OP_NEWTABLE: R[i.A] = SQObjectPtr(OT_TABLE, SQTable::create(ss(), i.B)); continue;
                case OP_NEWARRAY: {
                    SQArray *a = SQArray::create(ss(), 0);
                    a->Values.reserve(i.B);
                    R[i.A] = SQObjectPtr(OT_ARRAY, a);
                    continue;
                }
                case OP_APPEND: _array(R[i.A])->Values.push_back(RK_B(i)); continue;
                case OP_CLOSURE: {
                    SQFunctionProto *fp = _funcproto(cl->proto()->Protos[i.sbx()]);
                    SQClosure *nc = new SQClosure(ss());
                    SQObjectPtr nco(OT_CLOSURE, nc);
                    nc->Proto = SQObjectPtr(OT_FUNCPROTO, fp);
                    nc->Root = cl->Root;
                    nc->setBase(cl->Base);
                    for (SQInteger d = 0; d < fp->NumDefaults; d++) nc->Defaults.push_back(R[i.A + 1 + d]);
                    for (auto &u : fp->Upvals) {
                        SQOuter *o;
                        if (u.ByValue) {
                            o = new SQOuter(ss());
                            o->Closed = R[u.Index];
                        } else if (u.InStack) {
                            o = findOuter(base + u.Index);
                        } else {
                            o = cl->Outers[u.Index];
                        }
                        o->RefCount++;
                        nc->Outers.push_back(o);
                    }
                    Stack[base + i.A] = std::move(nco);
                    continue;
                }
                case OP_CLASS: {
                    SQClass *b = nullptr;
                    if (i.B != 0xFFFF) {
                        if (R[i.B]._type != OT_CLASS) raiseError("trying to inherit from a %s", sqTypeName(R[i.B]._type));
                        b = _class(R[i.B]);
                    }
                    SQObjectPtr co(OT_CLASS, SQClass::create(ss(), b));
                    if (i.C != 0xFFFF) _class(co)->Attributes = R[i.C];
                    if (b && b->MetaMethods[MT_INHERITED]._type != OT_NULL) {
                        SQObjectPtr fn = b->MetaMethods[MT_INHERITED], r, bo(OT_CLASS, b);
                        callWith(fn, bo, 1, &co, r);
                    }
                    Stack[base + i.A] = std::move(co);
                    continue;
                }
                case OP_PREPFOREACH: R[i.A + 1].null(); continue;
                case OP_FOREACH: {
                    checkBudget(this);
                    if (!foreachNext(Stack + base + i.A)) pc += i.sbx();
                    continue;
                }
                case OP_PUSHTRAP: {
                    SQTrap t;
                    t.FrameIdx = (SQInteger)Calls.size() - 1;
                    t.Handler = pc + i.sbx();
                    t.TargetIdx = base + i.A;
                    t.Top = Top;
                    Traps.push_back(t);
                    ci->NumTraps++;
                    continue;
                }
                case OP_POPTRAP:
                    for (SQInteger n = 0; n < i.A; n++) { Traps.pop_back(); ci->NumTraps--; }
                    continue;
                case OP_THROW: raise(SQObjectPtr(R[i.A]));
                case OP_YIELD: {
                    SQGenerator *g = ci->Generator;
                    if (!g) raiseError("internal error: yield outside a generator");
                    if (i.B) retval = R[i.A];
                    else retval.null();
                    closeOuters(base);
                    SQInteger n = cl->proto()->MaxStack;
                    g->Frame.resize(n);
                    for (SQInteger s = 0; s < n; s++) g->Frame[s] = std::move(Stack[base + s]);
                    g->Pc = (SQInteger)(pc - cl->proto()->Code.data());
                    g->State = SQGeneratorState::Suspended;
                    while (ci->NumTraps > 0) { Traps.pop_back(); ci->NumTraps--; }
                    Calls.pop_back();
                    NativeDepth--;
                    VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
                    return SQExecResult::Returned;
                }
                case OP_RESUME: {
                    if (R[i.B]._type != OT_GENERATOR) raiseError("trying to resume a '%s', only generators can be resumed", sqTypeName(R[i.B]._type));
                    SQObjectPtr g = R[i.B], tmp;
                    resumeGenerator(_generator(g), tmp);
                    Stack[base + i.A] = std::move(tmp);
                    continue;
                }
                case OP_TYPEOF: { SQObjectPtr x = R[i.B], tmp; typeOf(x, tmp); Stack[base + i.A] = std::move(tmp); continue; }
                case OP_CLONE: { SQObjectPtr x = R[i.B], tmp; clone(x, tmp); Stack[base + i.A] = std::move(tmp); continue; }
                case OP_INSTANCEOF: {
                    const SQObjectPtr &c = R[i.C];
                    if (c._type != OT_CLASS) raiseError("cannot apply instanceof between a %s and a %s", sqTypeName(R[i.B]._type), sqTypeName(c._type));
                    bool r = R[i.B]._type == OT_INSTANCE && _instance(R[i.B])->instanceOf(_class(c));
                    R[i.A].setBool(r);
                    continue;
                }
                case OP_IN: {
                    SQObjectPtr k = R[i.B], o = R[i.C], tmp;
                    bool r = get(o, k, tmp, false, false);
                    Stack[base + i.A].setBool(r);
                    continue;
                }
                case OP_CLOSE: closeOuters(base + i.A); continue;
                case OP_DELEGATE: {
                    SQObjectPtr d = R[i.B], t = R[i.C];
                    if (t._type != OT_TABLE) raiseError("delegate target must be a table");
                    if (d._type != OT_TABLE && d._type != OT_NULL) raiseError("delegate must be a table or null");
                    SQTable *tt = _table(t);
                    SQTable *old = tt->Delegate;
                    if (d._type == OT_TABLE) { tt->Delegate = _table(d); tt->Delegate->RefCount++; }
                    else tt->Delegate = nullptr;
                    if (old && --old->RefCount == 0) old->release();
                    Stack[base + i.A] = std::move(t);
                    continue;
                }
                default: raiseError("invalid opcode %d", (int)i.Op);
                }
            }
          } catch (std::bad_alloc &) {
            LastError = SQObjectPtr(OT_STRING, ss()->str("out of memory"));
            throw SQException();
          }
        } catch (SQException &) {
            // look for a handler inside the frames this invocation owns
            if (!Traps.empty() && Traps.back().FrameIdx >= rootFrame) {
                SQTrap t = Traps.back();
                Traps.pop_back();
                while ((SQInteger)Calls.size() - 1 > t.FrameIdx) {
                    SQCallInfo &c = Calls.back();
                    closeOuters(c.Base);
                    while (c.NumTraps > 0) { c.NumTraps--; }
                    if (c.Generator) { c.Generator->State = SQGeneratorState::Dead; c.Generator->Frame.clear(); }
                    Calls.pop_back();
                }
                SQCallInfo &c = Calls.back();
                c.NumTraps--;
                c.Pc = t.Handler;
                Top = c.Top;
                Stack[t.TargetIdx] = LastError;
                ErrorHandlerCalled = false;
                continue;
            }
            if (raiseErr && Traps.empty()) callErrorHandler(LastError);
            while ((SQInteger)Calls.size() > rootFrame) {
                SQCallInfo &c = Calls.back();
                closeOuters(c.Base);
                if (c.Generator) { c.Generator->State = SQGeneratorState::Dead; c.Generator->Frame.clear(); }
                Calls.pop_back();
            }
            // Traps registered by the unwound frames are gone with them.
            while (!Traps.empty() && Traps.back().FrameIdx >= rootFrame) Traps.pop_back();
            NativeDepth--;
            VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
            throw;
        }
    }
}
