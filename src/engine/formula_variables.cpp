// Engine variables, the argument reader of variable-count functions and the
// registry of host functions.
#include "engine/builtin_table.h"
#include "engine/engine_errors.h"
#include "engine/engine_messages.h"
#include "engine/formula_engine.h"

namespace {

// Builds "Variable <name> <what>" from the engine's message texts.
QString variableError(const QString& name, EngineMessage what) {
    return engineMessage(EngineMessage::Variable) + QLatin1Char(' ') + name + QLatin1Char(' ') +
           engineMessage(what);
}

// Indexes are single code units in a compiled program.
constexpr size_t kMaxUserFunctions = 65536;

} // namespace

// The scope holding the variable: the current one, else (inside a
// subroutine) the global one.
TFormulaScope* TFormulaEngine::scopeOfVar(const QString& name, int& index) const {
    // The global scope is added only inside a subroutine, so a global expression never searches
    // itself twice; the cast is needed because the method is const.
    TFormulaScope* scopes[2] = {
        pformula, pformula != &formula ? const_cast<TFormulaScope*>(&formula) : nullptr};
    for (TFormulaScope* s : scopes) {
        if (!s) continue;
        for (int i = 0; i < int(s->varnames.size()); ++i) {
            if (sameName(s->varnames[i], name)) {
                // A scope may hold fewer values than names, so values is padded first; this keeps
                // the returned index valid for GetVar and SetVar.
                if (s->values.size() < size_t(s->varnames.size()))
                    s->values.resize(size_t(s->varnames.size()));
                index = i;
                return s;
            }
        }
    }
    index = -1;
    return nullptr;
}

// Returns -1 when neither scope has the name.
int TFormulaEngine::FindVar(const QString& name) const {
    int index;
    scopeOfVar(name, index);
    return index;
}

PCalcItem TFormulaEngine::GetVar(const QString& name) {
    int index;
    TFormulaScope* s = scopeOfVar(name, index);
    // The pointer aims into the scope's values vector, so a later push_back into that scope
    // (SetVar, AddVar) may leave it dangling.
    if (!s) throw FormulaException(variableError(name, EngineMessage::DoesNotExists));
    return &s->values[size_t(index)];
}

void TFormulaEngine::SetVar(const QString& name, const TCalcItem& value) {
    int index;
    TFormulaScope* s = scopeOfVar(name, index);
    if (s) {
        s->values[size_t(index)] = value;
        return;
    }
    // An unknown name is created only when fautovar is set.
    if (!fautovar) throw FormulaException(variableError(name, EngineMessage::DoesNotExists));
    // Padding first puts the new value at the same index as its name: with 3 names and 2 values,
    // values becomes 3 long and the new pair sits at index 3.
    formula.values.resize(size_t(formula.varnames.size())); // created variables are global
    formula.varnames.append(name);
    formula.values.push_back(value);
}

void TFormulaEngine::AddVar(const QString& name, const TCalcItem& value) {
    int index;
    // A name found in the global scope is refused too, so a subroutine cannot shadow a global.
    if (scopeOfVar(name, index))
        throw FormulaException(variableError(name, EngineMessage::AlreadyExists));
    // Unlike SetVar, the variable goes into the current scope.
    pformula->values.resize(size_t(pformula->varnames.size()));
    pformula->varnames.append(name);
    pformula->values.push_back(value);
}

PCalcItem TFormulaEngine::IncVar(const QString& name) {
    PCalcItem c = GetVar(name);
    // The whole cell is replaced by a number and only the unit is kept, so a text or deferred cell
    // becomes numeric.
    double v = C.readNumber(*c) + 1;
    QString unit = c->un;
    *c = TCalcItem::number(v, unit);
    return c;
}

PCalcItem TFormulaEngine::DecVar(const QString& name) {
    PCalcItem c = GetVar(name);
    double v = C.readNumber(*c) - 1;
    QString unit = c->un;
    *c = TCalcItem::number(v, unit);
    return c;
}

// n is the function's argument count; gvcnt and gvpos describe the host values buffered from the
// last range.
void TFormulaEngine::StartGetVars(int n) {
    ncnt = n;
    npos = 1; // item 0 is the count
    gvcnt = gvpos = 0;
    vals.clear();
}

// Buffered range values come first; then a request past ncnt yields an empty cell and false; then
// a plain cell is copied; a deferred cell or a position past C.pos goes to fetchRange.
bool TFormulaEngine::GetNextVar(TCalcItem& x, bool wantnumber) {
    if (gvpos < gvcnt) {
        x = TCalcItem::text(vals[gvpos++]);
    } else if (npos > ncnt) { // asked for more than the function has
        x = TCalcItem();
        return false;
    } else if (npos < C.pos && C.Item(npos)->typ != fdtgetvar) {
        x = *C.Item(npos);
        ++npos;
    } else {
        fetchRange(x, wantnumber);
    }
    // True while another call can still deliver a value, either a further argument or a buffered
    // range value.
    return npos <= ncnt || gvpos < gvcnt;
}

// A deferred name may stand for a range of host values: all are fetched,
// and delivered last value first.
bool TFormulaEngine::fetchRange(TCalcItem& x, bool wantnumber) {
    if (!fgetvar || !fgetvarscount)
        throw FormulaException(engineMessage(EngineMessage::GetVarsCountOrGetVarValueNotSet));
    // A position past C.pos asks the host with an empty name.
    const QString name = npos < C.pos ? C.Item(npos)->str : QString();
    int count = 0;
    fgetvarscount(name, count, wantnumber);
    if (count <= 0)
        throw FormulaException(QLatin1Char('"') + name +
                               engineMessage(EngineMessage::ReturnsZeroVars));
    vals.clear();
    // Counting down stores host index count-1 first: with count 3, vals is [v2, v1, v0], x gets v2
    // now and the next two calls return v1 and v0.
    for (int k = count - 1; k >= 0; --k) {
        QString text;
        fgetvar(name, k, text, wantnumber);
        vals.append(text);
    }
    gvcnt = count;
    gvpos = 1;
    x = TCalcItem::text(vals[0]);
    // The whole range comes from one deferred argument, so npos moves past it once.
    ++npos;
    return true;
}

PTableItem TFormulaEngine::AddUserFunction(const QString& name, int paramcount,
                                           pformulafunction fun, PDefArray defval, bool ismodule,
                                           bool replace, bool besideConstants) {
    for (const TConstItem& c : fconsts)
        if (!besideConstants && c.name.compare(name, Qt::CaseInsensitive) == 0)
            throw FormulaException(alreadyDefined(EngineMessage::Constant, name));
    const QString upper = name.toUpper();
    PTableItem e = nullptr;
    // A built-in is replaced in place in the shared BuiltinTable; a user function keeps its slot
    // in userfunc, which userFuncIndex maps from the upper-case name.
    int b = findBuiltin(upper);
    if (b >= 0) { // replaces the built-in for every engine
        if (!replace) throw FormulaException(alreadyDefined(EngineMessage::Function, name));
        e = &BuiltinTable()[b];
    } else if (auto it = userFuncIndex.constFind(upper); it != userFuncIndex.constEnd()) {
        if (!replace) throw FormulaException(alreadyDefined(EngineMessage::UserFunction, name));
        e = userfunc[size_t(*it)].get();
    } else {
        if (userfunc.size() >= kMaxUserFunctions)
            throw FormulaException(engineMessage(EngineMessage::TooManyUserFunctionsDefined));
        userfunc.push_back(std::make_unique<FTableItem>());
        e = userfunc.back().get();
        userFuncIndex.insert(upper, int(userfunc.size() - 1));
    }
    // Both a replaced and a new entry get every field overwritten, defaults included.
    e->name = upper;
    e->paramcount = paramcount;
    e->fun = std::move(fun);
    e->defvalues = std::move(defval);
    e->module = ismodule;
    return e;
}

// Runs the checks of AddUserFunction without replace and without the constant test.
bool TFormulaEngine::CanAddFunctionBesideConstants(const QString& name) const {
    const QString upper = name.toUpper();
    return findBuiltin(upper) < 0 && !userFuncIndex.contains(upper) &&
           userfunc.size() < kMaxUserFunctions;
}

void TFormulaEngine::RemoveUserFunction(const QString& name) {
    const QString upper = name.toUpper();
    // Searching from the end removes the last entry with the name; the index is rebuilt because
    // erase shifts every later position.
    for (size_t i = userfunc.size(); i-- > 0;) {
        if (userfunc[i]->name == upper) {
            userfunc.erase(userfunc.begin() + ptrdiff_t(i));
            rebuildUserFunctionIndex();
            return;
        }
    }
}

// A name that occurs twice keeps its first position.
void TFormulaEngine::rebuildUserFunctionIndex() {
    userFuncIndex.clear();
    for (size_t i = 0; i < userfunc.size(); ++i)
        if (!userFuncIndex.contains(userfunc[i]->name))
            userFuncIndex.insert(userfunc[i]->name, int(i));
}

PTableItem TFormulaEngine::AddModuleFunction(PTableItem module, const QString& name, int paramcount,
                                             pformulafunction fun, bool ismodule, bool replace) {
    // Unlike AddUserFunction, the constant check here cannot be skipped.
    for (const TConstItem& c : fconsts)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            throw FormulaException(alreadyDefined(EngineMessage::Constant, name));
    const QString upper = name.toUpper();
    PTableItem e = nullptr;
    for (auto& f : module->funs) {
        if (f->name == upper) {
            if (!replace) throw FormulaException(alreadyDefined(EngineMessage::Function, name));
            e = f.get();
            break;
        }
    }
    if (!e) {
        if (module->funs.size() >= kMaxUserFunctions)
            throw FormulaException(engineMessage(EngineMessage::TooManyFunctionsDefined));
        module->funs.push_back(std::make_unique<FTableItem>());
        e = module->funs.back().get();
    }
    e->name = upper;
    e->paramcount = paramcount;
    e->fun = std::move(fun);
    // Module members never carry defaults.
    e->defvalues = nullptr;
    e->module = ismodule;
    return e;
}
