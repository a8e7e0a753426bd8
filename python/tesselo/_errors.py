"""The exceptions of the tesselo package."""


class RefusedError(RuntimeError):
    """The experiment refused to run: no pattern, words too long for the series, or no layout
    of the fragments.

    ``str()`` and ``advice`` say in English what made the run refuse and which arguments to
    change; ``program_message`` is the program's own message of it (in Russian, as the desktop
    program shows it).
    """

    def __init__(self, advice: str, program_message: str):
        super().__init__(advice)
        self.advice = advice
        self.program_message = program_message


class MemoryLimitError(MemoryError):
    """The estimation's tables would take more memory than the limit allows.

    ``need`` and ``limit`` are in bytes; ``need`` is 0 when the memory could not be obtained
    within the limit although the tables' size fits it. ``program_message`` is the program's
    own message when an experiment lacked the memory (None for a recognition).
    """

    def __init__(self, message: str, need: int, limit: int, program_message=None):
        super().__init__(message)
        self.need = need
        self.limit = limit
        self.program_message = program_message
