use tavrix_e2e_behaviour::*;

#[test]
fn invisible_groups_keep_their_precedence() {
    assert_eq!(six(), 6);
}

#[test]
fn functions_behave_as_written() {
    assert_eq!(absolute(-3), 3);
    assert_eq!(strlen(b"ab\0c"), 2);
    assert_eq!(types_are_kept(), 7);
    assert_eq!(Holder(5u8).get(), 5);
    assert_eq!(Box::new(Holder(4u8)).into_inner(), 4);
}
