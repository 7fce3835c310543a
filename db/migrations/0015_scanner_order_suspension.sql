-- The scanner's part rows also carry their order's suspension (status, who
-- set it and why), so that a terminal can tell the operator that the order
-- of a scanned part is held.

DELIMITER //

DROP PROCEDURE IF EXISTS proc_Scanner_OrderInfo //
-- A scanned part (or every part of the order when p_part is empty), from
-- every manifest that holds the order, the latest last, each row with its
-- order's suspension; the scan is logged.
CREATE PROCEDURE proc_Scanner_OrderInfo(IN p_order VARCHAR(64), IN p_part VARCHAR(64), IN p_user VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_done BOOLEAN DEFAULT FALSE;
    DECLARE v_order_id INT UNSIGNED;
    DECLARE c_orders CURSOR FOR
        SELECT id FROM orders WHERE `order` = TRIM(p_order) ORDER BY manifest_key;
    DECLARE CONTINUE HANDLER FOR NOT FOUND SET v_done = TRUE;

    CALL proc_OrderInfo_Fill(NULL, NULL);
    DROP TEMPORARY TABLE IF EXISTS tmp_ScannerRows;
    CREATE TEMPORARY TABLE tmp_ScannerRows LIKE tmpTable_OrderInfoData;
    ALTER TABLE tmp_ScannerRows
        ADD COLUMN suspend_status  VARCHAR(16)  NOT NULL DEFAULT 'NONE',
        ADD COLUMN suspend_user    VARCHAR(100) NULL,
        ADD COLUMN suspend_details TEXT         NULL;
    OPEN c_orders;
    read_orders: LOOP
        FETCH c_orders INTO v_order_id;
        IF v_done THEN
            LEAVE read_orders;
        END IF;
        CALL proc_OrderInfo_Fill(v_order_id, NULLIF(TRIM(p_part), ''));
        INSERT INTO tmp_ScannerRows
            SELECT d.*, CAST(o.suspend_status AS CHAR), o.suspend_user, o.suspend_details
              FROM tmpTable_OrderInfoData d
              JOIN orders o ON o.id = v_order_id;
    END LOOP;
    CLOSE c_orders;
    DROP TEMPORARY TABLE IF EXISTS tmpTable_OrderInfoData;
    CREATE TEMPORARY TABLE tmpTable_OrderInfoData LIKE tmp_ScannerRows;
    INSERT INTO tmpTable_OrderInfoData SELECT * FROM tmp_ScannerRows;
    DROP TEMPORARY TABLE IF EXISTS tmp_ScannerRows;
    INSERT INTO scan_log (user, `order`, part) VALUES (p_user, TRIM(COALESCE(p_order, '')), TRIM(COALESCE(p_part, '')));
END //

DELIMITER ;
