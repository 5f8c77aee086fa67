// _zentak_core: the indicator library for Python. Builds indicators through
// the factory, feeds them numbers or bars, and answers the registry look-ups.
// No logic of its own beyond converting values and mapping errors.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/batch.hpp"
#include "core/registry.hpp"
#include "python/py_ref.hpp"

namespace {

namespace core = zentak::core;

using zentak::python::PyRef;

// Per-module state: the two heap types and the exception class the module creates, each held as a
// strong reference and released by module_clear.
struct ModuleState {
    PyObject* indicator_type;
    PyObject* values_type;
    PyObject* internal_error;
};

// Every function that takes the module object reaches its types and exception through this state
// rather than through static globals.
ModuleState* state_of_module(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

// Runs a binding body; allocation failure becomes MemoryError, and anything
// else escaping is a fault of ours, raised as the module's InternalFault.
template <class Body>
PyObject* guarded(ModuleState* state, Body&& body) noexcept {
    // A null state falls back to SystemError, so the wrapper always has an exception class to
    // raise.
    return zentak::python::guarded(state ? state->internal_error : PyExc_SystemError,
                                   std::forward<Body>(body));
}

// Returns a new str or nullptr with the decoding error set; the length is passed explicitly, so
// the view need not be null-terminated.
PyObject* unicode(std::string_view text) {
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// An empty optional is Python None; a held double becomes a new float.
PyObject* float_or_none(const std::optional<double>& value) {
    if (!value) Py_RETURN_NONE;
    return PyFloat_FromDouble(*value);
}

// A Python number as a parameter. An integer too large for a float is read as
// an infinity of its sign, which the factory then refuses like any other
// non-finite value.
bool parameter_value(PyObject* item, double& out) {
    // PyFloat_AsDouble accepts floats and anything with __float__ or __index__, and returns -1.0
    // both as a value and as its error marker.
    out = PyFloat_AsDouble(item);
    // A real -1.0 comes back with no error pending, so both tests are needed to tell it from a
    // failure.
    if (out != -1.0 || !PyErr_Occurred()) return true;
    // Only an int that overflowed is rescued; any other error, such as TypeError for a str, stays
    // set and fails the read.
    if (!PyLong_Check(item) || !PyErr_ExceptionMatches(PyExc_OverflowError)) return false;
    // The OverflowError is cleared before comparing, since the comparison must run with no error
    // pending.
    PyErr_Clear();
    PyRef zero = PyRef::steal(PyLong_FromLong(0));
    if (!zero) return false;
    // Comparing with int 0 decides the sign without converting the huge value; a result below zero
    // means the comparison itself raised.
    const int negative = PyObject_RichCompareBool(item, zero.get(), Py_LT);
    if (negative < 0) return false;
    // For example 10**400 becomes +inf and -10**400 becomes -inf.
    out = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
}

// The parameters of a call: positional numbers, and numbers given by name.
struct CallParameters {
    // Filled by a sequence params argument, one double per item, in order.
    std::vector<double> positional;
    // Parallel to named: names[i] goes with named[i]; read_named keeps both the same length.
    std::vector<std::string> names;
    std::vector<double> named;

    // Pairs each name with its value in the order they were read: mapping entries first, then
    // keyword arguments.
    std::vector<core::NamedParameter> named_list() const {
        std::vector<core::NamedParameter> list;
        for (std::size_t i = 0; i < names.size(); ++i) list.push_back({names[i], named[i]});
        return list;
    }
};

// One name-value pair of a mapping or of keyword arguments.
bool read_named(PyObject* key, PyObject* value, CallParameters& out) {
    // Keys of a params mapping can be any object, so a non-str key is refused here with TypeError.
    if (!PyUnicode_Check(key)) {
        PyErr_Format(PyExc_TypeError, "parameter names must be str, not %.200s",
                     Py_TYPE(key)->tp_name);
        return false;
    }
    Py_ssize_t size = 0;
    // A str with lone surrogates has no UTF-8 form; this returns nullptr with the encoding error
    // set.
    const char* text = PyUnicode_AsUTF8AndSize(key, &size);
    if (!text) return false;
    double number = 0.0;
    if (!parameter_value(value, number)) return false;
    // The name is stored only after its value converted, so a failure never leaves names longer
    // than named.
    out.names.emplace_back(text, static_cast<std::size_t>(size));
    out.named.push_back(number);
    return true;
}

// Reads `params`, a sequence of numbers (positional) or a mapping of names to
// numbers, and the keyword arguments, into `out`. Reads from snapshots it
// owns: converting an item may run Python code that changes the caller's
// list or dict.
bool read_params(PyObject* params, PyObject* keywords, CallParameters& out) {
    // A list or tuple also passes PyMapping_Check, so the sequence test is what sends them to the
    // positional branch; a dict is a mapping but not a sequence.
    if (params && PyMapping_Check(params) && !PySequence_Check(params)) {
        PyRef items = PyRef::steal(PyMapping_Items(params));
        if (!items) return false;
        // PyMapping_Items returns a new list, so later changes to the caller's mapping cannot
        // change the length being iterated.
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(items.get()); ++i) {
            PyObject* pair = PyList_GET_ITEM(items.get(), i);
            // A user mapping's items() may return anything, so each entry is checked to be a
            // 2-tuple before it is indexed.
            if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
                PyErr_SetString(PyExc_TypeError,
                                "params mapping items must be (name, value) pairs");
                return false;
            }
            if (!read_named(PyTuple_GET_ITEM(pair, 0), PyTuple_GET_ITEM(pair, 1), out)) {
                return false;
            }
        }
    } else if (params) {
        // Any iterable is copied into a tuple; a str passes here and fails at its first character,
        // which is not a number.
        PyRef items = PyRef::steal(PySequence_Tuple(params));
        if (!items) {
            // Only a TypeError, meaning the object is not iterable, is reworded; other errors from
            // the object's own iterator keep their type and message.
            if (PyErr_ExceptionMatches(PyExc_TypeError)) {
                PyErr_Format(PyExc_TypeError,
                             "params must be a sequence of numbers or a mapping of names to "
                             "numbers, not %.200s",
                             Py_TYPE(params)->tp_name);
            }
            return false;
        }
        const Py_ssize_t count = PyTuple_GET_SIZE(items.get());
        // Sized up front so each converted value is written straight into its slot.
        out.positional.resize(static_cast<std::size_t>(count));
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (!parameter_value(PyTuple_GET_ITEM(items.get(), i),
                                 out.positional[static_cast<std::size_t>(i)])) {
                return false;
            }
        }
    }
    if (keywords) {
        // Dict items are always (key, value) tuples, so unlike the mapping branch no shape check
        // is needed.
        PyRef snapshot = PyRef::steal(PyDict_Items(keywords));
        if (!snapshot) return false;
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(snapshot.get()); ++i) {
            PyObject* pair = PyList_GET_ITEM(snapshot.get(), i);
            if (!read_named(PyTuple_GET_ITEM(pair, 0), PyTuple_GET_ITEM(pair, 1), out)) {
                return false;
            }
        }
    }
    return true;
}

// Builds `name` from the parameters of a call; nullptr with ValueError or
// TypeError set when the registry or the factory refuses.
std::unique_ptr<core::Indicator> build_from_call(std::string_view name, const CallParameters& call,
                                                 std::vector<double>& params) {
    // Kept in a local because arrange_parameters takes a span or reference that must outlive the
    // call.
    const auto named = call.named_list();
    // Places the positional and named values into the member's parameter order; a name the member
    // lacks, or one given twice, comes back with misnamed set.
    auto arranged = core::arrange_parameters(name, call.positional, named);
    if (!arranged) {
        // misnamed selects TypeError, like a wrong keyword in a Python call; any other refusal is
        // ValueError.
        PyErr_SetString(arranged.error().misnamed ? PyExc_TypeError : PyExc_ValueError,
                        arranged.error().message.c_str());
        return nullptr;
    }
    // The arranged list is kept by the caller so the object can report it through params and repr.
    params = std::move(*arranged);
    auto built = core::build(name, params);
    if (!built) {
        // printed() gives the factory's message, "unknown indicator: <name>" or "<name>:
        // <message>" per the type's docstring.
        PyErr_SetString(PyExc_ValueError, built.error().printed().c_str());
        return nullptr;
    }
    return std::move(*built);
}

// A str argument as UTF-8 text; nothing with the error set otherwise.
std::optional<std::string_view> text_of(PyObject* object) {
    // Fails only for a str without a UTF-8 form; the view points into the str's cached UTF-8 and
    // lives as long as the str.
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(object, &size);
    if (!text) return std::nullopt;
    return std::string_view(text, static_cast<std::size_t>(size));
}

// ---- Indicator -------------------------------------------------------------

struct Built {
    // The built indicator and what it was built from; name and params feed the getters and repr,
    // and copy duplicates all three.
    std::unique_ptr<core::Indicator> indicator;
    std::string name;
    std::vector<double> params;
};

struct IndicatorObject {
    // built is owned by the object: set once in wrap_built and deleted in indicator_dealloc.
    PyObject_HEAD Built* built;
};

// Assumes self is an instance of the Indicator type; every caller is a slot or method of that
// type.
Built& built_of(PyObject* self) {
    return *reinterpret_cast<IndicatorObject*>(self)->built;
}

// Works because the type was created with PyType_FromModuleAndSpec, which links it to the module
// and its state.
ModuleState* state_of_type(PyTypeObject* type) {
    return static_cast<ModuleState*>(PyType_GetModuleState(type));
}

// Wraps a built indicator in a new Python object of `type`.
PyObject* wrap_built(PyTypeObject* type, std::unique_ptr<Built> built) {
    // tp_alloc zero-fills the object; if it fails, `built` is still owned by the unique_ptr and
    // freed on return.
    PyRef self = PyRef::steal(type->tp_alloc(type, 0));
    if (!self) return nullptr;
    // Ownership passes to the Python object only after allocation succeeded, so the Built is never
    // leaked or freed twice.
    reinterpret_cast<IndicatorObject*>(self.get())->built = built.release();
    return self.release();
}

// The type has no tp_init, so all construction and validation happen here.
PyObject* indicator_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    return guarded(state_of_type(type), [&]() -> PyObject* {
        // "name" and "params" go through the interpreter's own parser, so its
        // messages are the standard ones; every other keyword names a
        // parameter of the member.
        PyRef own_keywords;
        PyRef member_keywords;
        // With no keywords, both dicts stay null and the parser and read_params receive nullptr.
        if (kwargs && PyDict_GET_SIZE(kwargs) > 0) {
            own_keywords = PyRef::steal(PyDict_New());
            // The caller's kwargs are copied, never edited, before the two reserved names are
            // moved out.
            member_keywords = PyRef::steal(PyDict_Copy(kwargs));
            if (!own_keywords || !member_keywords) return nullptr;
            for (const char* key : {"name", "params"}) {
                // Borrowed reference into the copy; it is stored in own_keywords, which takes its
                // own reference, before it is deleted from the copy.
                PyObject* value = PyDict_GetItemString(member_keywords.get(), key);
                if (!value) continue;
                if (PyDict_SetItemString(own_keywords.get(), key, value) < 0 ||
                    PyDict_DelItemString(member_keywords.get(), key) < 0) {
                    return nullptr;
                }
            }
        }
        static const char* keywords[] = {"name", "params", nullptr};
        PyObject* name_object = nullptr;
        PyObject* params_object = nullptr;
        // "U|O": name is a required str, params an optional object; both may be given by position
        // or by keyword.
        if (!PyArg_ParseTupleAndKeywords(args, own_keywords.get(), "U|O:Indicator",
                                         const_cast<char**>(keywords), &name_object,
                                         &params_object)) {
            return nullptr;
        }
        // name_object is known to be a str, so this fails only on lone surrogates.
        const auto name = text_of(name_object);
        if (!name) return nullptr;
        CallParameters call;
        // Whatever is left in member_keywords names parameters of the member, merged after any
        // params values.
        if (!read_params(params_object, member_keywords.get(), call)) return nullptr;

        auto built = std::make_unique<Built>();
        // The name is copied into the Built because the view points into name_object, which the
        // indicator does not keep.
        built->name.assign(*name);
        built->indicator = build_from_call(*name, call, built->params);
        // On failure the error is already set and the partly filled Built is freed by its
        // unique_ptr.
        if (!built->indicator) return nullptr;
        return wrap_built(type, std::move(built));
    });
}

PyObject* indicator_copy(PyObject* self, PyObject*) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // clone() duplicates the indicator's running state, so the copy continues from the same
        // point and diverges independently.
        const Built& original = built_of(self);
        auto copy = std::make_unique<Built>();
        copy->indicator = original.indicator->clone();
        copy->name = original.name;
        copy->params = original.params;
        // The copy is wrapped in the same type as the original, so a subclass or module-specific
        // type is kept.
        return wrap_built(Py_TYPE(self), std::move(copy));
    });
}

// An indicator holds no Python objects, so a deep copy is a copy.
PyObject* indicator_deepcopy(PyObject* self, PyObject*) noexcept {
    // The memo argument is ignored because there are no Python objects inside to share.
    return indicator_copy(self, nullptr);
}

void indicator_dealloc(PyObject* self) noexcept {
    // The type is read first because instances of a heap type hold a reference to it, released
    // only after the memory is freed.
    PyTypeObject* type = Py_TYPE(self);
    // Deleting a null Built is harmless, which covers an object whose construction failed after
    // allocation.
    delete reinterpret_cast<IndicatorObject*>(self)->built;
    type->tp_free(self);
    // Balances the reference to the type that each heap-type instance carries.
    Py_DECREF(type);
}

std::optional<double> feed(PyObject* self, const core::IndicatorInput& input) {
    // An empty optional, for example for a skipped NaN input or during warm-up, reaches Python as
    // None.
    return built_of(self).indicator->update(input);
}

PyObject* indicator_update(PyObject* self, PyObject* value) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // Exact floats skip the conversion protocol; anything else, such as int 3 or an object
        // with __float__, goes through PyFloat_AsDouble.
        const double x =
            PyFloat_CheckExact(value) ? PyFloat_AS_DOUBLE(value) : PyFloat_AsDouble(value);
        if (x == -1.0 && PyErr_Occurred()) return nullptr;
        core::IndicatorInput input;
        // A bare number becomes a flat bar: update(3) feeds a bar whose four prices are all 3.0.
        input.bar = core::Candle{0, x, x, x, x, 0.0};
        return float_or_none(feed(self, input));
    });
}

PyObject* indicator_update_bar(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                               PyObject* kwnames) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // The interpreter's own parser checks the arguments, so its messages
        // are the standard ones; it reads a tuple and a dict.
        PyRef positional = PyRef::steal(PyTuple_New(nargs));
        if (!positional) return nullptr;
        for (Py_ssize_t i = 0; i < nargs; ++i) {
            // PyTuple_SET_ITEM steals a reference and the args array only lends them, hence the
            // increment.
            Py_INCREF(args[i]);
            PyTuple_SET_ITEM(positional.get(), i, args[i]);
        }
        PyRef keywords;
        // Keyword values follow the positional ones in args: the i-th keyword name's value is
        // args[nargs + i].
        if (kwnames && PyTuple_GET_SIZE(kwnames) > 0) {
            keywords = PyRef::steal(PyDict_New());
            if (!keywords) return nullptr;
            for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i) {
                if (PyDict_SetItem(keywords.get(), PyTuple_GET_ITEM(kwnames, i), args[nargs + i]) <
                    0) {
                    return nullptr;
                }
            }
        }
        // The order of these names is the positional order: open, high, low, close, then the
        // optional volume and timestamp.
        static const char* names[] = {"open",   "high",      "low",       "close",
                                      "volume", "timestamp", "reference", nullptr};
        core::IndicatorInput input;
        // Defaults used when the caller omits them: timestamp 0 and no reference.
        long long timestamp = 0;
        PyObject* reference = Py_None;
        // "dddd|dL$O": four required doubles, an optional double volume and long long timestamp,
        // and reference as a keyword-only object.
        if (!PyArg_ParseTupleAndKeywords(positional.get(), keywords.get(), "dddd|dL$O:update_bar",
                                         const_cast<char**>(names), &input.bar.open,
                                         &input.bar.high, &input.bar.low, &input.bar.close,
                                         &input.bar.volume, &timestamp, &reference)) {
            return nullptr;
        }
        // "L" writes a long long, so the timestamp is parsed into a local and then stored in the
        // bar.
        input.bar.timestamp = timestamp;
        // None leaves input.reference as default-constructed, which is how "no reference value" is
        // passed on.
        if (reference != Py_None) {
            const double r = PyFloat_AsDouble(reference);
            // Same -1.0 ambiguity as elsewhere: only a pending error means the conversion failed.
            if (r == -1.0 && PyErr_Occurred()) return nullptr;
            input.reference = r;
        }
        return float_or_none(feed(self, input));
    });
}

PyObject* indicator_outputs(PyObject* self, PyObject*) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // Per the method's docstring the list is empty for single-output indicators and before the
        // first value.
        const core::OutputList outputs = built_of(self).indicator->outputs();
        PyRef list = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(outputs.size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const auto& [field, value] = outputs[i];
            // "(s#d)" builds a (str, float) tuple from the field name with its explicit length and
            // the value.
            PyObject* pair =
                Py_BuildValue("(s#d)", field.data(), static_cast<Py_ssize_t>(field.size()), value);
            if (!pair) return nullptr;
            // PyList_SET_ITEM steals the tuple; on a later failure the PyRef drops the partly
            // filled list, whose empty slots are null.
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), pair);
        }
        return list.release();
    });
}

PyObject* indicator_warmup_period(PyObject* self, void*) noexcept {
    // The period comes from the built indicator, so it reflects the parameters it was built with.
    return PyLong_FromSize_t(built_of(self).indicator->warmup_period());
}

PyObject* indicator_name(PyObject* self, void*) noexcept {
    // The stored name is the one given at construction, not a form normalised by the registry.
    const std::string& name = built_of(self).name;
    return PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
}

// The names of the answer's components: the registry's output names.
PyObject* indicator_output_names(PyObject* self, void*) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // The registry is asked again on each access; a name it does not know yields an empty
        // tuple rather than an error.
        const auto info = core::indicator_info(built_of(self).name);
        if (!info) return PyTuple_New(0);
        PyRef tuple = PyRef::steal(PyTuple_New(static_cast<Py_ssize_t>(info->outputs.size())));
        if (!tuple) return nullptr;
        for (std::size_t i = 0; i < info->outputs.size(); ++i) {
            PyObject* name = unicode(info->outputs[i]);
            if (!name) return nullptr;
            // PyTuple_SET_ITEM steals the new str.
            PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), name);
        }
        return tuple.release();
    });
}

// Parameters are always reported as floats, so an int given as 12 comes back as 12.0.
PyObject* params_tuple(const std::vector<double>& params) {
    PyRef tuple = PyRef::steal(PyTuple_New(static_cast<Py_ssize_t>(params.size())));
    if (!tuple) return nullptr;
    for (std::size_t i = 0; i < params.size(); ++i) {
        PyObject* value = PyFloat_FromDouble(params[i]);
        if (!value) return nullptr;
        // A failure midway drops the partly filled tuple through PyRef; tuple deallocation skips
        // null slots.
        PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), value);
    }
    return tuple.release();
}

PyObject* indicator_params(PyObject* self, void*) noexcept {
    return guarded(state_of_type(Py_TYPE(self)),
                   [&]() -> PyObject* { return params_tuple(built_of(self).params); });
}

PyObject* indicator_repr(PyObject* self) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // Both parts are built before either is checked; whichever succeeded is released by its
        // PyRef if the other failed.
        PyRef name = PyRef::steal(indicator_name(self, nullptr));
        PyRef params = PyRef::steal(params_tuple(built_of(self).params));
        if (!name || !params) return nullptr;
        // %R inserts repr() of each part: name "x" with params [12] prints as Indicator('x',
        // (12.0,)).
        return PyUnicode_FromFormat("Indicator(%R, %R)", name.get(), params.get());
    });
}

// Method table; update_bar is cast through void(*)() because its fastcall signature differs from
// PyCFunction.
PyMethodDef indicator_methods[] = {
    {"update", reinterpret_cast<PyCFunction>(indicator_update), METH_O,
     "update($self, value, /)\n--\n\n"
     "Feed the bar whose open, high, low and close are `value` (volume 0, timestamp 0);\n"
     "return the indicator's value for it, or None."},
    {"update_bar",
     reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(indicator_update_bar)),
     METH_FASTCALL | METH_KEYWORDS,
     "update_bar($self, open, high, low, close, volume=0.0, timestamp=0, *, reference=None)\n--\n\n"
     "Feed one bar (and optionally a value of the reference series); return the value or None."},
    {"copy", indicator_copy, METH_NOARGS,
     "copy($self, /)\n--\n\n"
     "An independent indicator in the same state: feeding it does not disturb this one,\n"
     "so a copy answers \"what if the next value were x\"."},
    {"__copy__", indicator_copy, METH_NOARGS, nullptr},
    {"__deepcopy__", indicator_deepcopy, METH_O, nullptr},
    {"outputs", reinterpret_cast<PyCFunction>(indicator_outputs), METH_NOARGS,
     "outputs($self, /)\n--\n\n"
     "The named components of the last value: a list of (name, value) pairs,\n"
     "empty for single-output indicators and before the first value."},
    {nullptr, nullptr, 0, nullptr}};

// None of the attributes has a setter, so all four are read-only.
PyGetSetDef indicator_getset[] = {
    {"warmup_period", indicator_warmup_period, nullptr,
     "The input (counted from 1) on which the first value is due.", nullptr},
    {"name", indicator_name, nullptr, "The name the indicator was built from.", nullptr},
    {"params", indicator_params, nullptr, "The parameters the indicator was built from.", nullptr},
    {"output_names", indicator_output_names, nullptr,
     "The names of the answer's components: one for a single-output indicator (its name in\n"
     "snake_case), the component names in order for a multi-output one.",
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

// No tp_init slot: Indicator(...) is constructed entirely in indicator_new.
PyType_Slot indicator_slots[] = {
    {Py_tp_doc,
     const_cast<char*>(
         "Indicator(name, params=(), **parameters)\n--\n\n"
         "A streaming technical indicator built by name.\n\n"
         "Parameters are positional numbers (params=[12, 26, 9]), a mapping of their names\n"
         "(params={\"fast\": 12, ...}) or keywords (fast=12, slow=26, signal=9); see\n"
         "indicator_info(name) for a member's parameter names.\n\n"
         "A NaN or infinite input is skipped: it is answered with None and leaves the state\n"
         "as it was, so the next value continues as if it had never arrived.\n\n"
         "Raises ValueError with \"unknown indicator: <name>\" or \"<name>: <message>\" when\n"
         "the factory refuses, and TypeError for a parameter name the member does not have\n"
         "or a parameter given twice.")},
    {Py_tp_new, reinterpret_cast<void*>(indicator_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(indicator_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(indicator_repr)},
    {Py_tp_methods, indicator_methods},
    {Py_tp_getset, indicator_getset},
    {0, nullptr}};

// Created at module execution as a heap type; basicsize covers the header and the Built pointer.
PyType_Spec indicator_spec = {"_zentak_core.Indicator", sizeof(IndicatorObject), 0,
                              Py_TPFLAGS_DEFAULT, indicator_slots};

// ---- Values ----------------------------------------------------------------

// The float64 answers of one compute run. Exports them through the buffer
// protocol (one dimension, native doubles), so NumPy and memoryview read
// them in place.
struct ValuesObject {
    // Freed in values_dealloc with the FreeValues deleter that matches allocate_values.
    PyObject_HEAD double* data;  // owned: core::allocate_values
    // Element count, not bytes; len() and the bounds check read it.
    Py_ssize_t size;
    // shape and strides live inside the object so a buffer view can point at them; the view holds
    // a reference to self, keeping them valid.
    Py_ssize_t shape[1];
    Py_ssize_t strides[1];
};

// Assumes self is a Values instance; only this type's slots call it.
ValuesObject& values_of(PyObject* self) {
    return *reinterpret_cast<ValuesObject*>(self);
}

// Takes ownership of `data` (n values); nullptr with the error set when the
// object cannot be made.
PyObject* make_values(PyTypeObject* type, core::ValueArray data, Py_ssize_t n) {
    // If allocation fails, `data` still owns the values and frees them on return.
    PyObject* self = type->tp_alloc(type, 0);
    if (!self) return nullptr;
    ValuesObject& values = values_of(self);
    // Ownership moves to the object only once it exists.
    values.data = data.release();
    values.size = n;
    values.shape[0] = n;
    // Contiguous doubles: each element is 8 bytes after the previous one.
    values.strides[0] = sizeof(double);
    return self;
}

void values_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    // Called as a deleter on the raw pointer the object took from its ValueArray.
    core::FreeValues{}(values_of(self).data);
    type->tp_free(self);
    Py_DECREF(type);
}

int values_getbuffer(PyObject* self, Py_buffer* view, int flags) noexcept {
    static char format[] = "d";
    ValuesObject& values = values_of(self);
    // The view keeps the Values alive until PyBuffer_Release drops this reference.
    view->obj = Py_NewRef(self);
    view->buf = values.data;
    // Length in bytes: 10 values give 80.
    view->len = values.size * static_cast<Py_ssize_t>(sizeof(double));
    // The memory is exported as writable, so a consumer such as a NumPy array can change values in
    // place.
    view->readonly = 0;
    view->itemsize = sizeof(double);
    view->format = (flags & PyBUF_FORMAT) ? format : nullptr;
    view->ndim = 1;
    // PyBUF_ND is a multi-bit flag value, so the whole value is compared rather than tested for
    // any set bit.
    view->shape = (flags & PyBUF_ND) == PyBUF_ND ? values.shape : nullptr;
    view->strides = (flags & PyBUF_STRIDES) == PyBUF_STRIDES ? values.strides : nullptr;
    view->suboffsets = nullptr;
    view->internal = nullptr;
    return 0;
}

Py_ssize_t values_length(PyObject* self) noexcept {
    // Also serves iteration, which stops at this length.
    return values_of(self).size;
}

PyObject* values_item(PyObject* self, Py_ssize_t i) noexcept {
    const ValuesObject& values = values_of(self);
    // Negative indices are adjusted by the interpreter using the length before this runs: with 3
    // values, v[-1] arrives as 2, while v[-4] arrives as -1 and is refused.
    if (i < 0 || i >= values.size) {
        PyErr_SetString(PyExc_IndexError, "Values index out of range");
        return nullptr;
    }
    return PyFloat_FromDouble(values.data[i]);
}

PyObject* values_tolist(PyObject* self, PyObject*) noexcept {
    const ValuesObject& values = values_of(self);
    // PyList_New leaves null slots, filled one by one below; a failure drops the partial list
    // through PyRef.
    PyRef list = PyRef::steal(PyList_New(values.size));
    if (!list) return nullptr;
    for (Py_ssize_t i = 0; i < values.size; ++i) {
        PyObject* value = PyFloat_FromDouble(values.data[i]);
        if (!value) return nullptr;
        PyList_SET_ITEM(list.get(), i, value);
    }
    return list.release();
}

PyObject* values_repr(PyObject* self) noexcept {
    // %zd matches Py_ssize_t; the repr shows only the count, not the values.
    return PyUnicode_FromFormat("<_zentak_core.Values of %zd float64>", values_of(self).size);
}

// tolist is the only method; indexing, len() and the buffer come from the slots below.
PyMethodDef values_methods[] = {
    {"tolist", values_tolist, METH_NOARGS,
     "tolist($self, /)\n--\n\nThe values as a list of floats (NaN where no value was answered)."},
    {nullptr, nullptr, 0, nullptr}};

PyType_Slot values_slots[] = {
    {Py_tp_doc, const_cast<char*>("The float64 values answered by compute(), NaN where the "
                                  "indicator answered nothing.\n\n"
                                  "Exports its memory through the buffer protocol, so "
                                  "numpy.asarray(values) and memoryview(values) read it without "
                                  "copying.")},
    {Py_tp_dealloc, reinterpret_cast<void*>(values_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(values_repr)},
    {Py_tp_methods, values_methods},
    {Py_bf_getbuffer, reinterpret_cast<void*>(values_getbuffer)},
    {Py_sq_length, reinterpret_cast<void*>(values_length)},
    {Py_sq_item, reinterpret_cast<void*>(values_item)},
    {0, nullptr}};

// Python code cannot create Values directly; instances come only from make_values inside compute.
PyType_Spec values_spec = {"_zentak_core.Values", sizeof(ValuesObject), 0,
                           Py_TPFLAGS_DEFAULT | Py_TPFLAGS_DISALLOW_INSTANTIATION, values_slots};

// ---- compute ---------------------------------------------------------------

// One column argument of compute, read in place through the buffer protocol:
// one-dimensional, C-contiguous, aligned, of native float64 (or int64 for the
// timestamps). Releases the buffer when it goes out of scope.
class Column {
  public:
    // Non-copyable because a copy would release the same buffer twice.
    Column() = default;
    Column(const Column&) = delete;
    Column& operator=(const Column&) = delete;
    ~Column() {
        // held_ is set only after PyObject_GetBuffer succeeds, so a failed acquire releases
        // nothing.
        if (held_) PyBuffer_Release(&view_);
    }

    // Reads `object` as the column `argument`; false with the error set when
    // it is not a column of `item` ('d' float64 or 'q' int64).
    bool acquire(PyObject* object, const char* argument, char item) {
        // Any item other than 'd' is treated as the int64 column.
        const char* wanted = item == 'd' ? "float64" : "int64";
        if (!PyObject_CheckBuffer(object)) {
            PyErr_Format(PyExc_TypeError,
                         "compute() argument '%s' must be a buffer of %s values, not %.200s",
                         argument, wanted, Py_TYPE(object)->tp_name);
            return false;
        }
        // PyBUF_RECORDS_RO asks for format and strides of a read-only view, so strided data is
        // accepted here and refused by the contiguity test below.
        if (PyObject_GetBuffer(object, &view_, PyBUF_RECORDS_RO) < 0) return false;
        held_ = true;
        // A view without a format holds unsigned bytes, so "B" stands in for error messages and
        // fails the check.
        const char* format = view_.format ? view_.format : "B";
        // Requiring 8-byte items also refuses 'l' where long is 4 bytes.
        if (view_.itemsize != 8 || !native_format(format, item)) {
            PyErr_Format(PyExc_TypeError,
                         "compute() argument '%s' must hold native %s values, not format '%s' "
                         "of %zd bytes",
                         argument, wanted, format, view_.itemsize);
            return false;
        }
        if (view_.ndim != 1) {
            PyErr_Format(PyExc_ValueError,
                         "compute() argument '%s' must be one-dimensional, not of %d dimensions",
                         argument, view_.ndim);
            return false;
        }
        // A NumPy slice such as a[::2] has a 16-byte stride and is refused here.
        if (!PyBuffer_IsContiguous(&view_, 'C')) {
            PyErr_Format(PyExc_ValueError, "compute() argument '%s' must be contiguous", argument);
            return false;
        }
        // An empty column is never read, so its pointer is not checked.
        if (view_.len > 0 && reinterpret_cast<std::uintptr_t>(view_.buf) % 8 != 0) {
            PyErr_Format(PyExc_ValueError, "compute() argument '%s' must be 8-byte aligned",
                         argument);
            return false;
        }
        return true;
    }

    template <class T>
    std::span<const T> values() const {
        // view_.len is in bytes: 80 bytes give a span of 10 values.
        return {static_cast<const T*>(view_.buf), static_cast<std::size_t>(view_.len) / sizeof(T)};
    }

  private:
    // A struct-module format naming one native value of `item`: 'd' for a
    // double, 'q' or 'l' (8 bytes on this platform, checked by the caller) for
    // a signed 64-bit integer; an explicit byte order must be the native one.
    static bool native_format(std::string_view format, char item) {
        // Only the platform's own explicit order is accepted: on a little-endian machine "<d"
        // passes and ">d" does not.
        constexpr char native_order = std::endian::native == std::endian::little ? '<' : '>';
        // '@' and '=' both mean native order here; after stripping, exactly one type code must
        // remain.
        if (!format.empty() &&
            (format[0] == '@' || format[0] == '=' || format[0] == native_order)) {
            format.remove_prefix(1);
        }
        if (format.size() != 1) return false;
        // For the integer column both 'q' and 'l' pass; for 'd' only 'd' does.
        return item == 'd' ? format[0] == 'd' : format[0] == 'q' || format[0] == 'l';
    }

    // Filled by PyObject_GetBuffer; meaningful only while held_ is true.
    Py_buffer view_{};
    bool held_ = false;
};

// Reads an optional column: None or absent leaves it unset.
template <class T>
bool optional_column(PyObject* object, const char* argument, Column& column,
                     std::optional<std::span<const T>>& out) {
    // nullptr means the keyword was not passed; None is treated the same.
    if (!object || object == Py_None) return true;
    // A double span requests a float64 buffer; any other T, here the timestamps, requests int64.
    if (!column.acquire(object, argument, std::is_same_v<T, double> ? 'd' : 'q')) return false;
    // The span points into the Column's buffer, so the Column must outlive every use of `out`.
    out = column.values<T>();
    return true;
}

// Releases the interpreter lock for its lifetime.
class WithoutGil {
  public:
    // Releases the lock and keeps the thread state needed to take it back.
    WithoutGil() : state_(PyEval_SaveThread()) {}
    WithoutGil(const WithoutGil&) = delete;
    WithoutGil& operator=(const WithoutGil&) = delete;
    // The lock is reacquired even if the work throws, so guarded handles the exception with the
    // lock held.
    ~WithoutGil() { PyEval_RestoreThread(state_); }

  private:
    PyThreadState* state_;
};

PyObject* compute(PyObject* module, PyObject* args, PyObject* kwargs) noexcept {
    // Read outside the lambda because the Values type is needed after the run.
    ModuleState* state = state_of_module(module);
    return guarded(state, [&]() -> PyObject* {
        static const char* keywords[] = {"name", "params", "close",     "open",      "high",
                                         "low",  "volume", "timestamp", "reference", nullptr};
        PyObject* name_object = nullptr;
        PyObject* params_object = nullptr;
        // objects[0] is close and the others are open, high, low, volume, timestamp and reference,
        // in keyword order.
        PyObject* objects[7] = {};
        // "UOO|$OOOOOO": name, params and close are required; the other six columns are
        // keyword-only.
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "UOO|$OOOOOO:compute",
                                         const_cast<char**>(keywords), &name_object, &params_object,
                                         &objects[0], &objects[1], &objects[2], &objects[3],
                                         &objects[4], &objects[5], &objects[6])) {
            return nullptr;
        }
        const auto name = text_of(name_object);
        if (!name) return nullptr;
        CallParameters call;
        // Parameters come only from params here; compute takes no parameter keywords.
        if (!read_params(params_object, nullptr, call)) return nullptr;

        // The Columns outlive the run and hold their buffers until the lambda returns, keeping
        // every span in bars valid.
        Column columns[7];
        core::BarColumns bars;
        if (!columns[0].acquire(objects[0], "close", 'd')) return nullptr;
        bars.close = columns[0].values<double>();
        // Each optional column is acquired in turn; the first failure stops the chain with its
        // error set.
        if (!optional_column(objects[1], "open", columns[1], bars.open) ||
            !optional_column(objects[2], "high", columns[2], bars.high) ||
            !optional_column(objects[3], "low", columns[3], bars.low) ||
            !optional_column(objects[4], "volume", columns[4], bars.volume) ||
            !optional_column(objects[5], "timestamp", columns[5], bars.timestamp) ||
            !optional_column(objects[6], "reference", columns[6], bars.reference)) {
            return nullptr;
        }
        // Columns are checked before the indicator is built, so a bad column is reported before
        // any parameter error.
        if (auto checked = core::check_columns(bars); !checked) {
            PyErr_SetString(PyExc_ValueError, checked.error().message.c_str());
            return nullptr;
        }

        std::vector<double> params;
        auto indicator = build_from_call(*name, call, params);
        if (!indicator) return nullptr;

        // Room for every answer column before the run, so the run itself
        // allocates nothing and needs no interpreter.
        const std::size_t n = bars.close.size();
        // One answer array per output component, each with a slot for every row.
        const std::size_t count = core::output_count(*indicator);
        std::vector<core::ValueArray> answers;
        std::vector<std::span<double>> out;
        for (std::size_t k = 0; k < count; ++k) {
            // An allocation failure throws here, and guarded turns it into MemoryError before the
            // lock is ever released.
            answers.push_back(core::allocate_values(n));
            // The span views the array just pushed; moving the ValueArray handle later does not
            // move the memory it points to.
            out.emplace_back(answers.back().get(), n);
        }
        {
            WithoutGil unlocked;
            // No Python API is used inside this block; the held buffers keep exporters such as
            // bytearray from resizing meanwhile.
            indicator->update_columns(bars, out);
        }

        auto* values_type = reinterpret_cast<PyTypeObject*>(state->values_type);
        const auto names = indicator->output_names();
        // No output names means a single-output indicator, returned as one Values rather than a
        // dict.
        if (names.empty()) {
            return make_values(values_type, std::move(answers[0]), static_cast<Py_ssize_t>(n));
        }
        PyRef by_name = PyRef::steal(PyDict_New());
        if (!by_name) return nullptr;
        for (std::size_t k = 0; k < count; ++k) {
            // Each column is handed to its own Values; on any failure the dict and earlier Values
            // are dropped and unused arrays freed with the vector.
            PyRef values = PyRef::steal(
                make_values(values_type, std::move(answers[k]), static_cast<Py_ssize_t>(n)));
            // names[k] labels answers[k], so the dict's insertion order is the indicator's output
            // order.
            PyRef key = PyRef::steal(unicode(names[k]));
            if (!values || !key || PyDict_SetItem(by_name.get(), key.get(), values.get()) < 0) {
                return nullptr;
            }
        }
        return by_name.release();
    });
}

// ---- module functions ------------------------------------------------------

PyObject* input_kind(PyObject* module, PyObject* name) noexcept {
    // Unknown names and aliases give None rather than an error.
    return guarded(state_of_module(module), [&]() -> PyObject* {
        if (!PyUnicode_Check(name)) {
            PyErr_Format(PyExc_TypeError, "input_kind() argument must be str, not %.200s",
                         Py_TYPE(name)->tp_name);
            return nullptr;
        }
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(name, &size);
        if (!text) {
            // A str that is not valid UTF-8 (lone surrogates) names nothing.
            PyErr_Clear();
            Py_RETURN_NONE;
        }
        const auto kind = core::input_kind(std::string_view(text, static_cast<std::size_t>(size)));
        if (!kind) Py_RETURN_NONE;
        // The enum's numeric value is returned; per the docstring it lies from 0 to 5.
        return PyLong_FromLong(static_cast<long>(*kind));
    });
}

// A registry row as a dict of plain values.
PyObject* info_dict(const core::IndicatorInfo& info) {
    // Built as a list of (name, kind) pairs in the registry's parameter order.
    PyRef parameters = PyRef::steal(PyList_New(0));
    if (!parameters) return nullptr;
    for (const core::ParameterInfo& p : info.parameters) {
        // An empty name, a parameter not yet named, is reported as None.
        PyRef name = PyRef::steal(p.name.empty() ? Py_NewRef(Py_None) : unicode(p.name));
        PyRef kind = PyRef::steal(unicode(core::param_kind_text(p.kind)));
        if (!name || !kind) return nullptr;
        PyRef pair = PyRef::steal(PyTuple_Pack(2, name.get(), kind.get()));
        if (!pair || PyList_Append(parameters.get(), pair.get()) < 0) return nullptr;
    }
    PyRef outputs = PyRef::steal(PyList_New(0));
    if (!outputs) return nullptr;
    for (const std::string& output : info.outputs) {
        PyRef name = PyRef::steal(unicode(output));
        if (!name || PyList_Append(outputs.get(), name.get()) < 0) return nullptr;
    }
    // An empty kind, which the docstring gives for an alias, becomes None.
    PyRef kind = PyRef::steal(info.kind ? PyLong_FromLong(static_cast<long>(*info.kind))
                                        : Py_NewRef(Py_None));
    PyRef alias_of =
        PyRef::steal(info.alias_of.empty() ? Py_NewRef(Py_None) : unicode(info.alias_of));
    if (!kind || !alias_of) return nullptr;
    // "N" takes over the strs made inline, while "O" adds references to the PyRef-held objects,
    // which still drop their own.
    return Py_BuildValue("{s:N,s:O,s:N,s:N,s:N,s:O,s:O,s:O}", "name", unicode(info.name), "kind",
                         kind.get(), "family", unicode(info.family), "reads",
                         unicode(core::reads_text(info.reads)), "status",
                         unicode(core::status_text(info.status)), "alias_of", alias_of.get(),
                         "parameters", parameters.get(), "outputs", outputs.get());
}

PyObject* indicator_info(PyObject* module, PyObject* name) noexcept {
    return guarded(state_of_module(module), [&]() -> PyObject* {
        if (!PyUnicode_Check(name)) {
            PyErr_Format(PyExc_TypeError, "indicator_info() argument must be str, not %.200s",
                         Py_TYPE(name)->tp_name);
            return nullptr;
        }
        // text_of fails only for lone surrogates, which leaves info unset just as an unknown name
        // does.
        const auto text = text_of(name);
        std::optional<core::IndicatorInfo> info;
        if (text) info = core::indicator_info(*text);
        if (!info) {
            // A str that is not valid UTF-8 (lone surrogates) names nothing either.
            PyErr_Clear();
            // %U formats the original str object, so even a name without UTF-8 form appears in the
            // message.
            PyErr_Format(PyExc_ValueError, "unknown indicator: %U", name);
            return nullptr;
        }
        return info_dict(*info);
    });
}

PyObject* indicator_names(PyObject* module, PyObject*) noexcept {
    return guarded(state_of_module(module), [&]() -> PyObject* {
        // The list is sized first and filled in place, keeping the registry's order, sorted per
        // the docstring.
        const auto names = core::indicator_names();
        PyRef list = PyRef::steal(PyList_New(static_cast<Py_ssize_t>(names.size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // PyList_SET_ITEM below steals this new str.
            PyObject* name = PyUnicode_FromStringAndSize(names[i].data(),
                                                         static_cast<Py_ssize_t>(names[i].size()));
            if (!name) return nullptr;
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), name);
        }
        return list.release();
    });
}

// Module-level functions; compute is cast through void(*)() because it takes keyword arguments.
PyMethodDef module_methods[] = {
    {"input_kind", input_kind, METH_O,
     "input_kind(name, /)\n--\n\n"
     "The input kind (0 to 5) of an indicator name, or None for an unknown name or an alias."},
    {"indicator_info", indicator_info, METH_O,
     "indicator_info(name, /)\n--\n\n"
     "What the registry knows of a name, as a dict: name, kind (0 to 5, None for an\n"
     "alias), family, reads (\"close\", \"bar\", \"close and reference\", or a market-structure\n"
     "input), status (\"computes\" or why not), alias_of (the target of an alias, else\n"
     "None), parameters (a list of (name, kind) pairs, #0 first; the name is None until\n"
     "the member is built) and outputs (the names of the answer's components).\n\n"
     "Raises ValueError for a name the registry does not know."},
    {"indicator_names", indicator_names, METH_NOARGS,
     "indicator_names()\n--\n\nEvery indicator name the factory accepts, sorted."},
    {"compute", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(compute)),
     METH_VARARGS | METH_KEYWORDS,
     "compute(name, params, close, *, open=None, high=None, low=None, volume=None,\n"
     "        timestamp=None, reference=None)\n--\n\n"
     "Run one indicator over whole columns and return its value for every row as\n"
     "Values (float64, NaN where it answered nothing): exactly what feeding the rows\n"
     "one at a time to Indicator(name, params).update_bar(...) answers. A multi-output\n"
     "indicator gives a dict of Values, one per component, keyed by output name in the\n"
     "indicator's order. params is a sequence of numbers or a mapping of names to numbers.\n\n"
     "Columns are objects with the buffer protocol (NumPy arrays, array.array, ...),\n"
     "one-dimensional and contiguous, of float64 (timestamp: int64), all as long as\n"
     "close; they are read in place and the work runs without the interpreter lock.\n"
     "A missing open, high or low is the close; a missing volume or timestamp is 0;\n"
     "a missing reference is no reference value. A NaN or infinite row is skipped: NaN\n"
     "out, state unchanged."},
    {nullptr, nullptr, 0, nullptr}};

int module_exec(PyObject* module) noexcept {
    ModuleState* state = state_of_module(module);
    // Creating the type from the module ties it to this module's state, which state_of_type reads
    // back.
    state->indicator_type = PyType_FromModuleAndSpec(module, &indicator_spec, nullptr);
    // On failure the error is set; anything already stored is released by module_clear when the
    // module is discarded.
    if (!state->indicator_type) return -1;
    // PyModule_AddType adds its own reference, so the state keeps the one it was given.
    if (PyModule_AddType(module, reinterpret_cast<PyTypeObject*>(state->indicator_type)) < 0) {
        return -1;
    }
    state->values_type = PyType_FromModuleAndSpec(module, &values_spec, nullptr);
    if (!state->values_type) return -1;
    if (PyModule_AddType(module, reinterpret_cast<PyTypeObject*>(state->values_type)) < 0) {
        return -1;
    }
    // Derived from BaseException, so a plain except Exception does not swallow it.
    state->internal_error = PyErr_NewExceptionWithDoc(
        "_zentak_core.InternalFault",
        "A fault inside the indicator library itself, never caused by an input.",
        PyExc_BaseException, nullptr);
    if (!state->internal_error) return -1;
    // The state keeps its own reference; the module gets another.
    return PyModule_AddObjectRef(module, "InternalFault", state->internal_error);
}

// Reports the state's references to the garbage collector, so cycles between the module and its
// types can be collected.
int module_traverse(PyObject* module, visitproc visit, void* arg) noexcept {
    ModuleState* state = state_of_module(module);
    Py_VISIT(state->indicator_type);
    Py_VISIT(state->values_type);
    Py_VISIT(state->internal_error);
    return 0;
}

int module_clear(PyObject* module) noexcept {
    ModuleState* state = state_of_module(module);
    // Py_CLEAR nulls each field, so running this again, as module_free does, is harmless.
    Py_CLEAR(state->indicator_type);
    Py_CLEAR(state->values_type);
    Py_CLEAR(state->internal_error);
    return 0;
}

// Called when the module object is freed; it reuses the clearing logic.
void module_free(void* module) noexcept {
    module_clear(static_cast<PyObject*>(module));
}

// Multi-phase initialisation: the types and exception are created in module_exec, not at import
// lookup.
PyModuleDef_Slot module_slots[] = {{Py_mod_exec, reinterpret_cast<void*>(module_exec)},
                                   {0, nullptr}};

// m_size reserves a ModuleState per module object, which the interpreter zero-fills before
// module_exec runs.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "_zentak_core", "Streaming technical indicators built by name.",
    sizeof(ModuleState),   module_methods, module_slots,
    module_traverse,       module_clear,   module_free};

}  // namespace

PyMODINIT_FUNC PyInit__zentak_core() {
    // Returns the definition itself; the interpreter creates the module and then runs the exec
    // slot.
    return PyModuleDef_Init(&module_def);
}
