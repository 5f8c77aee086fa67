// _zentak_core: the indicator library for Python. Builds indicators through
// the factory, feeds them numbers or bars, and answers the registry look-ups.
// No logic of its own beyond converting values and mapping errors.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/registry.hpp"

namespace {

namespace core = zentak::core;

// An owned reference: released when it goes out of scope unless handed on
// with release().
class Ref {
  public:
    Ref() = default;
    static Ref steal(PyObject* object) noexcept { return Ref(object); }
    static Ref borrow(PyObject* object) noexcept {
        Py_XINCREF(object);
        return Ref(object);
    }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        Py_XDECREF(std::exchange(object_, std::exchange(other.object_, nullptr)));
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() { Py_XDECREF(object_); }

    PyObject* get() const noexcept { return object_; }
    PyObject* release() noexcept { return std::exchange(object_, nullptr); }
    explicit operator bool() const noexcept { return object_ != nullptr; }

  private:
    explicit Ref(PyObject* object) : object_(object) {}
    PyObject* object_ = nullptr;
};

struct ModuleState {
    PyObject* indicator_type;
    PyObject* internal_error;
};

ModuleState* state_of_module(PyObject* module) {
    return static_cast<ModuleState*>(PyModule_GetState(module));
}

// Runs a binding body; allocation failure becomes MemoryError, and anything
// else escaping is a fault of ours, raised as the module's InternalError.
template <class Body>
PyObject* guarded(ModuleState* state, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    } catch (...) {
        PyErr_SetString(state ? state->internal_error : PyExc_SystemError,
                        "unexpected failure inside the indicator library");
        return nullptr;
    }
}

PyObject* float_or_none(const std::optional<double>& value) {
    if (!value) Py_RETURN_NONE;
    return PyFloat_FromDouble(*value);
}

// A Python number as a parameter. An integer too large for a float is read as
// an infinity of its sign, which the factory then refuses like any other
// non-finite value.
bool parameter_value(PyObject* item, double& out) {
    out = PyFloat_AsDouble(item);
    if (out != -1.0 || !PyErr_Occurred()) return true;
    if (!PyLong_Check(item) || !PyErr_ExceptionMatches(PyExc_OverflowError)) return false;
    PyErr_Clear();
    Ref zero = Ref::steal(PyLong_FromLong(0));
    if (!zero) return false;
    const int negative = PyObject_RichCompareBool(item, zero.get(), Py_LT);
    if (negative < 0) return false;
    out = negative ? -HUGE_VAL : HUGE_VAL;
    return true;
}

// ---- Indicator -------------------------------------------------------------

struct Built {
    std::unique_ptr<core::Indicator> indicator;
    std::string name;
    std::vector<double> params;
};

struct IndicatorObject {
    PyObject_HEAD Built* built;
};

Built& built_of(PyObject* self) {
    return *reinterpret_cast<IndicatorObject*>(self)->built;
}

ModuleState* state_of_type(PyTypeObject* type) {
    return static_cast<ModuleState*>(PyType_GetModuleState(type));
}

PyObject* indicator_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) noexcept {
    return guarded(state_of_type(type), [&]() -> PyObject* {
        static const char* keywords[] = {"name", "params", nullptr};
        PyObject* name_object = nullptr;
        PyObject* params_object = nullptr;
        if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U|O:Indicator",
                                         const_cast<char**>(keywords), &name_object,
                                         &params_object)) {
            return nullptr;
        }
        Py_ssize_t name_size = 0;
        const char* name_text = PyUnicode_AsUTF8AndSize(name_object, &name_size);
        if (!name_text) return nullptr;

        auto built = std::make_unique<Built>();
        built->name.assign(name_text, static_cast<std::size_t>(name_size));
        if (params_object) {
            Ref items =
                Ref::steal(PySequence_Fast(params_object, "params must be a sequence of numbers"));
            if (!items) return nullptr;
            const Py_ssize_t count = PySequence_Fast_GET_SIZE(items.get());
            PyObject** item = PySequence_Fast_ITEMS(items.get());
            built->params.resize(static_cast<std::size_t>(count));
            for (Py_ssize_t i = 0; i < count; ++i) {
                if (!parameter_value(item[i], built->params[static_cast<std::size_t>(i)])) {
                    return nullptr;
                }
            }
        }

        auto indicator = core::build(built->name, built->params);
        if (!indicator) {
            PyErr_SetString(PyExc_ValueError, indicator.error().printed().c_str());
            return nullptr;
        }
        built->indicator = std::move(*indicator);

        Ref self = Ref::steal(type->tp_alloc(type, 0));
        if (!self) return nullptr;
        reinterpret_cast<IndicatorObject*>(self.get())->built = built.release();
        return self.release();
    });
}

void indicator_dealloc(PyObject* self) noexcept {
    PyTypeObject* type = Py_TYPE(self);
    delete reinterpret_cast<IndicatorObject*>(self)->built;
    type->tp_free(self);
    Py_DECREF(type);
}

std::optional<double> feed(PyObject* self, const core::IndicatorInput& input) {
    return built_of(self).indicator->update(input);
}

PyObject* indicator_update(PyObject* self, PyObject* value) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        const double x = PyFloat_AsDouble(value);
        if (x == -1.0 && PyErr_Occurred()) return nullptr;
        core::IndicatorInput input;
        input.bar = core::Candle{0, x, x, x, x, 0.0};
        return float_or_none(feed(self, input));
    });
}

PyObject* indicator_update_bar(PyObject* self, PyObject* const* args, Py_ssize_t nargs,
                               PyObject* kwnames) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        // The interpreter's own parser checks the arguments, so its messages
        // are the standard ones; it reads a tuple and a dict.
        Ref positional = Ref::steal(PyTuple_New(nargs));
        if (!positional) return nullptr;
        for (Py_ssize_t i = 0; i < nargs; ++i) {
            Py_INCREF(args[i]);
            PyTuple_SET_ITEM(positional.get(), i, args[i]);
        }
        Ref keywords;
        if (kwnames && PyTuple_GET_SIZE(kwnames) > 0) {
            keywords = Ref::steal(PyDict_New());
            if (!keywords) return nullptr;
            for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(kwnames); ++i) {
                if (PyDict_SetItem(keywords.get(), PyTuple_GET_ITEM(kwnames, i), args[nargs + i]) <
                    0) {
                    return nullptr;
                }
            }
        }
        static const char* names[] = {"open",   "high",      "low",       "close",
                                      "volume", "timestamp", "reference", nullptr};
        core::IndicatorInput input;
        long long timestamp = 0;
        PyObject* reference = Py_None;
        if (!PyArg_ParseTupleAndKeywords(positional.get(), keywords.get(), "dddd|dL$O:update_bar",
                                         const_cast<char**>(names), &input.bar.open,
                                         &input.bar.high, &input.bar.low, &input.bar.close,
                                         &input.bar.volume, &timestamp, &reference)) {
            return nullptr;
        }
        input.bar.timestamp = timestamp;
        if (reference != Py_None) {
            const double r = PyFloat_AsDouble(reference);
            if (r == -1.0 && PyErr_Occurred()) return nullptr;
            input.reference = r;
        }
        return float_or_none(feed(self, input));
    });
}

PyObject* indicator_outputs(PyObject* self, PyObject*) noexcept {
    return guarded(state_of_type(Py_TYPE(self)), [&]() -> PyObject* {
        const core::OutputList outputs = built_of(self).indicator->outputs();
        Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(outputs.size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            const auto& [field, value] = outputs[i];
            PyObject* pair =
                Py_BuildValue("(s#d)", field.data(), static_cast<Py_ssize_t>(field.size()), value);
            if (!pair) return nullptr;
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), pair);
        }
        return list.release();
    });
}

PyObject* indicator_warmup_period(PyObject* self, void*) noexcept {
    return PyLong_FromSize_t(built_of(self).indicator->warmup_period());
}

PyObject* indicator_name(PyObject* self, void*) noexcept {
    const std::string& name = built_of(self).name;
    return PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size()));
}

PyObject* params_tuple(const std::vector<double>& params) {
    Ref tuple = Ref::steal(PyTuple_New(static_cast<Py_ssize_t>(params.size())));
    if (!tuple) return nullptr;
    for (std::size_t i = 0; i < params.size(); ++i) {
        PyObject* value = PyFloat_FromDouble(params[i]);
        if (!value) return nullptr;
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
        Ref name = Ref::steal(indicator_name(self, nullptr));
        Ref params = Ref::steal(params_tuple(built_of(self).params));
        if (!name || !params) return nullptr;
        return PyUnicode_FromFormat("Indicator(%R, %R)", name.get(), params.get());
    });
}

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
    {"outputs", reinterpret_cast<PyCFunction>(indicator_outputs), METH_NOARGS,
     "outputs($self, /)\n--\n\n"
     "The named components of the last value: a list of (name, value) pairs,\n"
     "empty for single-output indicators and before the first value."},
    {nullptr, nullptr, 0, nullptr}};

PyGetSetDef indicator_getset[] = {
    {"warmup_period", indicator_warmup_period, nullptr,
     "The input (counted from 1) on which the first value is due.", nullptr},
    {"name", indicator_name, nullptr, "The name the indicator was built from.", nullptr},
    {"params", indicator_params, nullptr, "The parameters the indicator was built from.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyType_Slot indicator_slots[] = {
    {Py_tp_doc, const_cast<char*>("Indicator(name, params=())\n--\n\n"
                                  "A streaming technical indicator built by name from positional "
                                  "numeric parameters.")},
    {Py_tp_new, reinterpret_cast<void*>(indicator_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(indicator_dealloc)},
    {Py_tp_repr, reinterpret_cast<void*>(indicator_repr)},
    {Py_tp_methods, indicator_methods},
    {Py_tp_getset, indicator_getset},
    {0, nullptr}};

PyType_Spec indicator_spec = {"_zentak_core.Indicator", sizeof(IndicatorObject), 0,
                              Py_TPFLAGS_DEFAULT, indicator_slots};

// ---- module functions ------------------------------------------------------

PyObject* input_kind(PyObject* module, PyObject* name) noexcept {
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
        return PyLong_FromLong(static_cast<long>(*kind));
    });
}

PyObject* indicator_names(PyObject* module, PyObject*) noexcept {
    return guarded(state_of_module(module), [&]() -> PyObject* {
        const auto names = core::indicator_names();
        Ref list = Ref::steal(PyList_New(static_cast<Py_ssize_t>(names.size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < names.size(); ++i) {
            PyObject* name = PyUnicode_FromStringAndSize(names[i].data(),
                                                         static_cast<Py_ssize_t>(names[i].size()));
            if (!name) return nullptr;
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), name);
        }
        return list.release();
    });
}

PyMethodDef module_methods[] = {
    {"input_kind", input_kind, METH_O,
     "input_kind(name, /)\n--\n\n"
     "The input kind (0 to 5) of an indicator name, or None for an unknown name or an alias."},
    {"indicator_names", indicator_names, METH_NOARGS,
     "indicator_names()\n--\n\nEvery indicator name the factory accepts, sorted."},
    {nullptr, nullptr, 0, nullptr}};

int module_exec(PyObject* module) noexcept {
    ModuleState* state = state_of_module(module);
    state->indicator_type = PyType_FromModuleAndSpec(module, &indicator_spec, nullptr);
    if (!state->indicator_type) return -1;
    if (PyModule_AddType(module, reinterpret_cast<PyTypeObject*>(state->indicator_type)) < 0) {
        return -1;
    }
    state->internal_error = PyErr_NewExceptionWithDoc(
        "_zentak_core.InternalError",
        "A fault inside the indicator library itself, never caused by an input.",
        PyExc_BaseException, nullptr);
    if (!state->internal_error) return -1;
    Py_INCREF(state->internal_error);
    if (PyModule_AddObject(module, "InternalError", state->internal_error) < 0) {
        Py_DECREF(state->internal_error);
        return -1;
    }
    return 0;
}

int module_traverse(PyObject* module, visitproc visit, void* arg) noexcept {
    ModuleState* state = state_of_module(module);
    Py_VISIT(state->indicator_type);
    Py_VISIT(state->internal_error);
    return 0;
}

int module_clear(PyObject* module) noexcept {
    ModuleState* state = state_of_module(module);
    Py_CLEAR(state->indicator_type);
    Py_CLEAR(state->internal_error);
    return 0;
}

void module_free(void* module) noexcept {
    module_clear(static_cast<PyObject*>(module));
}

PyModuleDef_Slot module_slots[] = {{Py_mod_exec, reinterpret_cast<void*>(module_exec)},
                                   {0, nullptr}};

PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT, "_zentak_core", "Streaming technical indicators built by name.",
    sizeof(ModuleState),   module_methods, module_slots,
    module_traverse,       module_clear,   module_free};

}  // namespace

PyMODINIT_FUNC PyInit__zentak_core() {
    return PyModuleDef_Init(&module_def);
}
